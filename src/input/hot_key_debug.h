#pragma once
// Debug hot keys: actions with a trigger condition, registered by debug modules.
// Nothing steps UpdateActions() in this program, so registered hot keys do not fire.

#include <memory>
#include <vector>

#include "platform/di.h"
#include "platform/input.h"

namespace Orvane::Input::HotKey {

class DebugAction {
public:
    virtual ~DebugAction() = default;
    virtual bool IsTriggered(const Platform::InputSystem& input) const = 0;
    virtual void Action() = 0;
};

// Ctrl and Alt held and Key went down this frame.
class KeyboardAction : public DebugAction {
public:
    virtual Platform::Key Key() const = 0;
    bool IsTriggered(const Platform::InputSystem& input) const override;
};

// A mouse button went down this frame while every key of Keys is held.
class MouseClickAction : public DebugAction {
public:
    std::vector<Platform::Key> Keys;
    bool IsTriggered(const Platform::InputSystem& input) const override;
};

class LeftMouseClickAction : public MouseClickAction {
public:
    bool IsTriggered(const Platform::InputSystem& input) const override;
};

class IHotKeyDebug {
public:
    virtual ~IHotKeyDebug() = default;
    virtual void RegisterAction(std::shared_ptr<DebugAction> action) = 0;
};

class HotKeyDebug final : public IHotKeyDebug, public Platform::ITickable {
public:
    HotKeyDebug(Platform::DiContainer& container, const Platform::InputSystem& input) : container(container), input(input) {}

    // Injects the action's dependencies (when it is injectable), then keeps it.
    void RegisterAction(std::shared_ptr<DebugAction> action) override;
    void UpdateActions();
    void Tick() override {}
    size_t Count() const { return actions.size(); }

private:
    Platform::DiContainer& container;
    const Platform::InputSystem& input;
    std::vector<std::shared_ptr<DebugAction>> actions;
};

}  // namespace Orvane::Input::HotKey
