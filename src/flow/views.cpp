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
    routines.Start(Animate(), time->time, time->unscaledTime);
}

void LoadingAnimation::Update() { routines.Tick(time->time, time->unscaledTime); }

void LoadingAnimation::OnDestroy() { routines.StopAll(); }

Platform::Routine LoadingAnimation::Animate() {
    int count = 0;
    for (;;) {
        // Wrapping only once the count is past the maximum: the last dot shows for its full delay too.
        if (count > maxDotsCount) count = 0;
        // A text someone else put there (its translation, once the kit is loaded) is the new base.
        if (loadingText->text != lastWritten) baseText = loadingText->text;
        loadingText->text = lastWritten = GenerateDotsString(count);
        ++count;
        co_yield Platform::WaitForSeconds{animationDelay};
    }
}

}  // namespace Corvid::Flow
