/*
 * Suspends the sequence for the game time that Seconds() returns.
 */
#include "level/windows/window_commands.h"

namespace Orvane::Levels {

Platform::Task<> WaitAfterLevelEndingCommand::Execute() { co_await frames.GameSeconds(Seconds()); }

}  // namespace Orvane::Levels
