#include "core/commands/command.h"

namespace Corvid {

Task<> LockableCommand::Run() {
    Execute();
    // An Unlock() that came first has completed the source already, so this passes at once.
    if (isExecutionLocked) co_await tcs.Task();
}

}  // namespace Corvid
