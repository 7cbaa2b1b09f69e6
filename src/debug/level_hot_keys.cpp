/*
 * Turns debug keys into level signals: Prepare registers one action per key, and each action logs
 * itself and fires its signal.
 */
#include "debug/level_hot_keys.h"

#include <fmt/format.h>

#include "level/levels.h"
#include "platform/log.h"

namespace Corvid::DebugPanel {

template <class S>
void LevelHotKeyAction<S>::Action() {
    Platform::Log::Info(fmt::format("<color=cyan>HotKey '{0}': {1} </color>", keyName, actionName));
    bus->FireWithInterfaces(S{});
}

void LevelHotKeys::Prepare() {
    using namespace Orvane::Levels;
    using Platform::Key;
    // The template argument picks the signal. Key::F and "F" are separate arguments and must
    // agree, or the log names another key.
    hotKeys->RegisterAction(std::make_shared<LevelHotKeyAction<LevelFailing>>(Key::F, "F", "LevelFailAction"));
    hotKeys->RegisterAction(std::make_shared<LevelHotKeyAction<LevelCompleting>>(Key::C, "C", "LevelCompleteAction"));
    hotKeys->RegisterAction(std::make_shared<LevelHotKeyAction<LevelRestarting>>(Key::R, "R", "LevelRestartAction"));
}

}  // namespace Corvid::DebugPanel
