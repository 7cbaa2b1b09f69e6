/*
 * Raises onClick for a release inside after a press, at most once per reset.
 */
#include "ui/widgets/one_click_button.h"

namespace Corvid::Ui {

void OneClickButton::OnPointerUp(glm::vec2 canvasPoint, bool inside) {
    // Read before the base handler runs, since that may clear the pressed state.
    bool wasHeld = IsPressed();
    Selectable::OnPointerUp(canvasPoint, inside);
    if (!wasHeld || !inside || !IsInteractable() || pressed) return;
    pressed = true;
    onClick.Invoke();
}

}  // namespace Corvid::Ui
