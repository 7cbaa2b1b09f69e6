/*
 * Asks whether the level lists a mix tutorial, then whether a mix of its colour helps win, and
 * opens the window only when both hold.
 */
#include "game/tutorials/mix_tutorial_command.h"

#include "game/tutorials/mix_tutorial_window.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Splotter {

Platform::Task<> TryShowMixingTutorial::Execute() {
    std::string mainColor;
    if (!tutorials.HasMixTutorialOnCurrentLevel(mainColor)) co_return;
    if (lessons.WinningMixes(mainColor).empty()) {
        Platform::Log::Info(fmt::format("No mix of {0} helps win this level; the mix tutorial is not shown", mainColor));
        co_return;
    }
    auto& window = builder.CreateWindowWithOptions<MixTutorialWindow>(std::make_shared<MixTutorialOption>(mainColor),
                                                                      Corvid::Ui::UiRootType::Local, false);
    // The coroutine stays suspended here until the window raises Closed; the early returns above
    // never wait.
    co_await Platform::NextRaise(window.Closed());
}

}  // namespace Orvane::Splotter
