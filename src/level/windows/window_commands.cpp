/*
 * Runs the pause as a coroutine that locks the sequence, waits Seconds() and unlocks it.
 */
#include "level/windows/window_commands.h"

namespace Orvane::Levels {

void WaitAfterLevelEndingCommand::Execute() { routines.StartCoroutine(Wait()); }

Platform::Routine WaitAfterLevelEndingCommand::Wait() {
    Lock();
    co_yield Platform::WaitForSeconds{Seconds()};
    Unlock();
}

}  // namespace Orvane::Levels
