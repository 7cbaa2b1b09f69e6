/*
 * Holds a sequence for a frame by awaiting a zero-second delay.
 */
#include "core/commands/signal_wrapper.h"

namespace Corvid {

Task<> WaitFrameCommand::Execute() { co_await Platform::AsyncTools::Seconds(0); }

}  // namespace Corvid
