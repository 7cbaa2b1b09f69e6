#pragma once
// Small views: the animated loading dots.

#include <memory>
#include <string>

#include "platform/async.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::Flow {

// Cycles the text through 0..maxDotsCount visible dots; invisible dots keep its width constant.
class LoadingAnimation final : public Platform::Component, public Platform::InjectedByMethod<LoadingAnimation> {
public:
    void Inject(const Platform::AsyncClock& clock) { frames = &clock; }

    static constexpr const char* InvisibleDot = "<color=#00000000>.</color>";

    Platform::Text* loadingText = nullptr;
    float animationDelay = 0.5f;
    int maxDotsCount = 2;

    std::string GenerateDotsString(int count) const;

protected:
    void Awake() override;

private:
    Platform::Task<> Animate();

    const Platform::AsyncClock* frames = nullptr;
    std::string baseText;
    std::string lastWritten;  // what the animation last showed
    Platform::Lifetime lifetime;  // last member: the animation ends with the view
};

}  // namespace Corvid::Flow
