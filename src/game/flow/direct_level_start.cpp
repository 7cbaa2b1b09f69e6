/*
 * Both commands do nothing when no level number was given; otherwise the first makes that level
 * current, and the second looks once a frame for an open home window to close.
 */
#include "game/flow/direct_level_start.h"

#include <fmt/format.h>

#include "platform/async.h"

namespace Orvane::Splotter {

Platform::Task<> MoveToDirectLevelCommand::Execute() {
    if (!start.levelNumber) co_return;
    Platform::Log::Info(fmt::format("Starting at level {0}", *start.levelNumber));
    levels.MoveTo(*start.levelNumber);
}

Corvid::Ui::Window<>* StartDirectLevelCommand::OpenHomeWindow() const {
    for (auto* window : windows.CurrentWindows())
        if (Levels::LoopWindowOf(*window) == Levels::LoopWindow::Home) return window;
    return nullptr;
}

Platform::Task<> StartDirectLevelCommand::Execute() {
    if (!start.levelNumber) co_return;
    for (;;) {
        co_await frames.NextFrame();
        // Tested before the window lookup, so a home window found after the level has passed
        // Prepared is left open.
        if (states.CurrentState() > Levels::LevelState::Prepared) co_return;
        if (auto* home = OpenHomeWindow()) {
            home->Close();
            co_return;
        }
    }
}

}  // namespace Orvane::Splotter
