#pragma once
// A short message over everything: it closes itself after `lifetime` seconds of real time, and a
// second one with the text of one still shown does not stack.

#include <string>

#include "platform/async.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "ui/windows/window.h"

namespace Corvid::Ui {

class InfoPopUpOptions final : public IWindowOptions {
public:
    std::string Text;
};

class InfoPopUp final : public Window<InfoPopUpOptions>, public Platform::InjectedByMethod<InfoPopUp> {
public:
    Platform::Text* text = nullptr;
    float lifetime = 3.0f;  // seconds, unaffected by the game's time scale

    void Inject(const Platform::AsyncClock& frames) { clock = &frames; }

    bool IsPopup() const override { return true; }
    void Prepare() override;

private:
    bool ShowsSameTextElsewhere() const;
    Platform::Task<> CloseAfterLifetime();

    const Platform::AsyncClock* clock = nullptr;
    Platform::Lifetime alive;  // last: the scheduled close does nothing once the pop-up is gone
};

}  // namespace Corvid::Ui
