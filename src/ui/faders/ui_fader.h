#pragma once
// A window's entrance and exit: the window asks its fader and carries on when told the animation
// is over. The callbacks come on the main thread, at once or in a later frame.

#include <functional>

#include "platform/engine.h"

namespace Corvid::Ui::Faders {

class UiFader : public Platform::Component {
public:
    using Callback = std::function<void()>;
    virtual void FadeIn(Callback onFinished) = 0;
    virtual void FadeOut(Callback onFinished) = 0;
};

// No animation: both report at once.
class DefaultFader final : public UiFader {
public:
    void FadeIn(Callback onFinished) override;
    void FadeOut(Callback onFinished) override;
};

}  // namespace Corvid::Ui::Faders
