#pragma once
// The current level number on screen, set once when the label starts (a label made after a win
// already shows the next number). A label with a LocalizedText beside it hands the number to it as
// the kit text's "{0}" ("level_number": "Level {0}", "Poziom {0}"), so a language switch keeps the
// number; otherwise the label's authored text is the format.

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
