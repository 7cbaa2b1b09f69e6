#pragma once
// Small helpers for the window-layer tests: objects in the persistent scene whose fields are set
// before they wake, and frame counts for seconds of the fixed step.

#include <cmath>
#include <functional>

#include "support/harness.h"

namespace UiTesting {

// Frames of the fixed step that cover `seconds`, plus the frame a new tween waits before it runs.
inline int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / Testing::TestEngine::FixedStep)) + 1; }

// An inactive object: components added to it wait for Wake() to see their authored fields.
inline Platform::GameObject& Sleeping(Testing::TestEngine& test, const char* name) {
    auto& object = test.Engine().Scenes().Persistent().CreateObject(name);
    object.SetActive(false);
    return object;
}

}  // namespace UiTesting
