/*
 * Waits one frame by awaiting a zero-second delay.
 */
#include "core/commands/signal_wrapper.h"

namespace Corvid {

Task<> WaitFrameCommand::Execute() { co_await clock.Seconds(0); }

}  // namespace Corvid
