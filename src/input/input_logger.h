#pragma once
// Writes one log line per provider event, each kind switched by its flags.

#include <vector>

#include "input/input_provider.h"
#include "platform/engine.h"

namespace Orvane::Input {

class InputLogger final : public Platform::Component, public Platform::InjectedByMethod<InputLogger> {
public:
    void Inject(IInputProvider& input) { provider = &input; }

    bool logTap = true;
    bool logPointer = true;
    bool logPointerMove = false;
    bool logDrag = true;
    bool logDragMove = false;
    bool logSwipe = true;

protected:
    void Start() override;
    void OnDestroy() override { connections.clear(); }

private:
    IInputProvider* provider = nullptr;
    std::vector<Platform::Connection> connections;
};

}  // namespace Orvane::Input
