#pragma once
// The current level number on screen: the label's authored text is a format with one placeholder,
// filled once when the label starts (a label made after a win already shows the next number).

#include "level/configs/level_provider.h"
#include "platform/canvas.h"
#include "platform/di.h"

namespace Orvane::Levels {

class LevelLabel final : public Platform::Component, public Platform::InjectedByMethod<LevelLabel> {
public:
    Platform::Text* label = nullptr;  // authored; its text is the format, e.g. "Level {0}"

    void Inject(ILevelProvider& levelProvider) { levels = &levelProvider; }

protected:
    void Start() override;

private:
    ILevelProvider* levels = nullptr;
};

}  // namespace Orvane::Levels
