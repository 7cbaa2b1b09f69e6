#pragma once
// Small scene components: a debug-objects switch, a version label, a release log switch.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/util/event.h"

namespace Orvane::Tools {

// On a button: shows or hides a list of objects, remembering the choice under "local:Switcher" + id.
class EnableSwitcher final : public Platform::Component {
public:
    std::string id;
    bool onlyInDebug = false;  // hides the objects and the switch itself
    std::vector<Platform::GameObject*> listToSwitch;
    Platform::PreferenceStore* store = nullptr;  // the engine's store when unset

    std::string StoreKey() const { return "local:Switcher" + id; }
    void SwitchTo(bool active);
    void Toggle();  // to the opposite of the first listed object's state

protected:
    void Start() override;
    void OnDestroy() override { click.Disconnect(); }

private:
    Platform::Connection click;
};

// Its text (the Text on the same object) becomes `prefix` + the application's version.
class VersionIndicator final : public Platform::Component {
public:
    std::string prefix = "v";

protected:
    void Awake() override;
};

// Switches the engine's log off when it wakes, after saying so.
class LoggerDisabler final : public Platform::Component {
protected:
    void Awake() override;
};

}  // namespace Orvane::Tools
