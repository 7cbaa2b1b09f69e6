#pragma once
// A button that takes one click and then ignores the pointer until ResetButton(): for actions that
// must not run twice while their screen is still going away.

#include "platform/canvas.h"

namespace Corvid::Ui {

class OneClickButton final : public Platform::Selectable {
public:
    Platform::Sink<> OnClick() { return onClick; }

    void ResetButton() { pressed = false; }
    bool IsSpent() const { return pressed; }  // clicked since the last reset

    void OnPointerUp(glm::vec2 canvasPoint, bool inside) override;

private:
    bool pressed = false;  // the one click has been taken
    Platform::Event<> onClick;
};

}  // namespace Corvid::Ui
