/*
 * Fills in the message and starts the closing timer, or closes at once when another live pop-up in
 * the same scene has the same text.
 */
#include "ui/windows/info_pop_up.h"

namespace Corvid::Ui {

void InfoPopUp::Prepare() {
    if (ShowsSameTextElsewhere()) {
        Close();
        return;
    }
    if (text) text->text = Options->Text;
    CloseAfterLifetime();
}

bool InfoPopUp::ShowsSameTextElsewhere() const {
    auto* scene = Owner().OwnerScene();
    if (!scene) return false;
    for (auto* other : scene->FindComponents<InfoPopUp>())
        if (other != this && !other->Owner().IsDestroyed() && other->Options && other->Options->Text == Options->Text) return true;
    return false;
}

Platform::Task<> InfoPopUp::CloseAfterLifetime() {
    // Taken before the wait, since the pop-up may be destroyed during it; afterwards the token is
    // asked before the object is touched.
    const auto token = alive.Guard();
    co_await clock->Seconds(lifetime);  // engine waits run on unscaled time
    if (token.Alive()) Close();
}

}  // namespace Corvid::Ui
