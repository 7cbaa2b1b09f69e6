/*
 * Opens the colour-mix window and keeps the command locked until that window reports that it has
 * closed.
 */
#include "game/tutorials/mix_tutorial_command.h"

#include "game/tutorials/mix_tutorial_window.h"

namespace Orvane::Splotter {

void TryShowMixingTutorial::Execute() {
    std::string mainColor;
    if (!tutorials.HasMixTutorialOnCurrentLevel(mainColor)) return;
    // Locked before the subscription exists, so the Unlock in the handler has a lock to release.
    Lock();
    auto& window = builder.CreateWindowWithOptions<MixTutorialWindow>(std::make_shared<MixTutorialOption>(mainColor),
                                                                      Corvid::Ui::UiRootType::Local, false);
    closed = window.Closed.Subscribe([this] { Unlock(); });
}

}  // namespace Orvane::Splotter
