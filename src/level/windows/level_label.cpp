#include "level/windows/level_label.h"

#include <fmt/format.h>

#include "localization/localization.h"
#include "platform/log.h"

namespace Orvane::Levels {

void LevelLabel::Start() {
    if (!label || !levels) return;
    if (auto* localized = label->Owner().GetComponent<Corvid::Localization::LocalizedText>()) {
        localized->SetArguments({levels->CurrentLevelNumber()});
        return;
    }
    try {
        label->text = fmt::format(fmt::runtime(label->text), levels->CurrentLevelNumber());
    } catch (const fmt::format_error& e) {
        // An authored format the number cannot fill: the authored text stays as it is.
        Platform::Log::Error(fmt::format("LevelLabel {0}: {1}", Owner().Name(), e.what()));
    }
}

}  // namespace Orvane::Levels
