#include "flow/views.h"


namespace Corvid::Flow {

std::string LoadingAnimation::GenerateDotsString(int count) const {
    std::string text = baseText;
    for (int i = 0; i < count; ++i) text += ".";
    for (int i = count; i < maxDotsCount; ++i) text += InvisibleDot;
    return text;
}

void LoadingAnimation::Awake() {
    if (!loadingText) return;
    baseText = loadingText->text;
    loadingText->text = lastWritten = GenerateDotsString(0);
    Animate();
}

Platform::Task<> LoadingAnimation::Animate() {
    auto alive = lifetime.Guard();
    int count = 0;
    while (alive.Alive()) {
        // A hidden animation holds where it is, as a component's update would.
        if (IsActiveAndEnabled()) {
            // Wrapping only once the count is past the maximum: the last dot shows for its full delay too.
            if (count > maxDotsCount) count = 0;
            // A text someone else put there (its translation, once the kit is loaded) is the new base.
            if (loadingText->text != lastWritten) baseText = loadingText->text;
            loadingText->text = lastWritten = GenerateDotsString(count);
            ++count;
        }
        co_await frames->GameSeconds(animationDelay);
    }
}

}  // namespace Corvid::Flow
