#pragma once
// Fits a full-screen panel to the screen's safe area once, when it wakes, except at the bottom:
// the bottom inset (a home indicator, a gesture bar) is held to at most BottomInsetLimit pixels,
// so the panel reaches closer to the edge than the device asks. It fits on start, once it has been
// given the screen.

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/render.h"

namespace Orvane::Ui {

class SafeAreaScaler final : public Platform::Component, public Platform::InjectedByMethod<SafeAreaScaler> {
public:
    static constexpr float BottomInsetLimit = 40.0f;  // logical screen pixels

    Platform::RectTransform* Panel = nullptr;  // the object's own rectangle when not authored

    void Inject(const Platform::ScreenMetrics& metrics) { screen = &metrics; }

protected:
    void Start() override;

private:
    const Platform::ScreenMetrics* screen = nullptr;
};

}  // namespace Orvane::Ui
