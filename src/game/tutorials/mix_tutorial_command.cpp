#include "game/tutorials/mix_tutorial_command.h"

#include "game/tutorials/mix_tutorial_window.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Splotter {

void TryShowMixingTutorial::Execute() {
    std::string mainColor;
    if (!tutorials.HasMixTutorialOnCurrentLevel(mainColor)) return;
    if (lessons.WinningMixes(mainColor).empty()) {
        Platform::Log::Info(fmt::format("No mix of {0} helps win this level; the mix tutorial is not shown", mainColor));
        return;
    }
    Lock();
    auto& window = builder.CreateWindowWithOptions<MixTutorialWindow>(std::make_shared<MixTutorialOption>(mainColor),
                                                                      Corvid::Ui::UiRootType::Local, false);
    closed = window.Closed().Subscribe([this] { Unlock(); });
}

}  // namespace Orvane::Splotter
