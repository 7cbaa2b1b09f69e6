#pragma once
// Fits a full-screen panel to the screen's safe area once, when it wakes, except at the bottom:
// the bottom inset (a home indicator, a gesture bar) is held to at most BottomInsetLimit pixels,
// so the panel reaches closer to the edge than the device asks.

#include "platform/canvas.h"

namespace Orvane::Ui {

class SafeAreaScaler final : public Platform::Component {
public:
    static constexpr float BottomInsetLimit = 40.0f;  // logical screen pixels

    Platform::RectTransform* Panel = nullptr;  // the object's own rectangle when not authored

protected:
    void Awake() override;
};

}  // namespace Orvane::Ui
