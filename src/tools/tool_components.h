#pragma once
// Small scene components: a debug-objects switch, a version label, a release log switch.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/util.h"

namespace Orvane::Tools {

// On a button: shows or hides a list of objects, remembering the choice as the stored value
// "Switcher" + id (default shown). With onlyInDebug it just hides the list and itself, and stores nothing.
class EnableSwitcher final : public Platform::Component {
public:
    explicit EnableSwitcher(Platform::PreferenceStore& store) : store(store) {}

    std::string id;
    bool onlyInDebug = false;
    std::vector<Platform::GameObject*> listToSwitch;

    void SwitchTo(bool active);
    void Toggle();  // to the opposite of the first listed object's own active flag
    bool IsEnabled() const { return isEnabled && isEnabled->Value(); }

protected:
    void Start() override;
    void OnDestroy() override { click.Disconnect(); }

private:
    Platform::PreferenceStore& store;
    std::unique_ptr<Corvid::Utils::LocalStoredValue<bool>> isEnabled;
    Platform::Connection click;
};

// Its text becomes `prefix` + the application's version: `label`, else the Text on the same object
// if there is one. The one version label: the splash's and the debug panel's are this one too.
class VersionIndicator final : public Platform::Component {
public:
    explicit VersionIndicator(const Platform::Application& app) : app(app) {}

    std::string prefix = "v";
    Platform::Text* label = nullptr;

protected:
    void Awake() override;

private:
    const Platform::Application& app;
};

// Switches the engine's log off when it wakes, after saying so.
class LoggerDisabler final : public Platform::Component {
protected:
    void Awake() override;
};

// "EnableSwitcher", "VersionIndicator" (also as "BuildVersionView" and "BuildVersionDebug"), "LoggerDisabler", "StartSceneLoader" and "WanderingNoiseMover",
// for scenes and templates to name.
// The components are made with the engine's parts given here.
void RegisterToolsComponents(Platform::ComponentRegistry& registry, Platform::PreferenceStore& prefs,
                             Platform::Application& app, Platform::SceneManager& scenes, const Platform::FrameTime& time);

}  // namespace Orvane::Tools
