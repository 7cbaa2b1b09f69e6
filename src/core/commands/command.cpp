#include "core/commands/command.h"

namespace Corvid {

Task<> LockableCommand::Run() {
    Execute();
    // An Unlock() that came first has completed the release already: the sequence goes on at once.
    return isLocked ? released.Task() : Task<>::Completed();
}

}  // namespace Corvid
