/*
 * Finishes each fade immediately by calling the callback, if one was given.
 */
#include "ui/faders/ui_fader.h"

namespace Corvid::Ui::Faders {

void DefaultFader::FadeIn(Callback onFinished) {
    if (onFinished) onFinished();
}

void DefaultFader::FadeOut(Callback onFinished) {
    if (onFinished) onFinished();
}

}  // namespace Corvid::Ui::Faders
