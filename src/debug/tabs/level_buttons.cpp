/*
 * Turns a click on each wired button into a signal on the bus and touches no level state itself; a
 * button left null is skipped.
 */
#include "debug/tabs/level_buttons.h"

#include "level/levels.h"

namespace Corvid::DebugPanel {

void LevelDebug::Start() {
    using namespace Orvane::Levels;
    if (completeButton) clicks.push_back(completeButton->OnClick().Subscribe([this] { bus->FireWithInterfaces(LevelCompleting{}); }));
    if (restartButton) clicks.push_back(restartButton->OnClick().Subscribe([this] { bus->FireWithInterfaces(LevelRestarting{}); }));
    if (failButton) clicks.push_back(failButton->OnClick().Subscribe([this] { bus->FireWithInterfaces(LevelFailing{}); }));
}

}  // namespace Corvid::DebugPanel
