#pragma once
// The level hot keys, registered at start-up: Alt+Ctrl+F fails the level, C completes it, R restarts it.

#include "core/core.h"
#include "input/input.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

// A level hot key: Alt+Ctrl+Key logs its name and fires S with its interfaces.
template <class S>
class LevelHotKeyAction final : public Orvane::Input::HotKey::KeyboardAction,
                                public Platform::InjectedByMethod<LevelHotKeyAction<S>> {
public:
    LevelHotKeyAction(Platform::Key key, const char* keyName, const char* actionName)
        : key(key), keyName(keyName), actionName(actionName) {}
    void Inject(Platform::SignalBus& bus) { this->bus = &bus; }
    Platform::Key Key() const override { return key; }
    void Action() override;

private:
    Platform::Key key;
    const char* keyName;
    const char* actionName;
    Platform::SignalBus* bus = nullptr;
};

class LevelHotKeys final : public IModuleInitializer, public Platform::InjectedByMethod<LevelHotKeys> {
public:
    void Inject(Orvane::Input::HotKey::IHotKeyDebug& hotKeys) { this->hotKeys = &hotKeys; }
    void Prepare() override;

private:
    Orvane::Input::HotKey::IHotKeyDebug* hotKeys = nullptr;
};

}  // namespace Corvid::DebugPanel
