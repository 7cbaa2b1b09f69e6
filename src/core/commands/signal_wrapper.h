#pragma once
// Generic steps every flow uses: fire a signal, wait one frame.

#include "core/commands/command.h"
#include "platform/async.h"
#include "platform/di.h"

namespace Corvid {

// Fires a new T with its interfaces, then completes.
template <class T>
class SignalWrapper final : public Command {
public:
    explicit SignalWrapper(Platform::SignalBus& bus) : bus(bus) {}

protected:
    Task<> Execute() override {
        bus.FireWithInterfaces(T{});
        return Task<>::Completed();
    }

private:
    Platform::SignalBus& bus;
};

// Completes on the next frame.
class WaitFrameCommand final : public Command {
public:
    explicit WaitFrameCommand(const Platform::AsyncClock& clock) : clock(clock) {}

protected:
    Task<> Execute() override;

private:
    const Platform::AsyncClock& clock;
};

}  // namespace Corvid
