/*
 * Holds a switch for scene objects, a version label and a log switch, and registers them with two
 * more components under the names scenes use. The registered factories pass the engine's parts to
 * the constructors, while the field entries tie authored names to members. A switcher leaves Start
 * early, keeping no state, or loads its stored choice, hooks the button and applies the choice
 * through SwitchTo, which Toggle uses too.
 */
#include "tools/tool_components.h"

#include <nlohmann/json.hpp>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tools/scene_tools.h"

namespace Orvane::Tools {

void EnableSwitcher::Start() {
    if (onlyInDebug) {
        for (auto* object : listToSwitch)
            if (object) object->SetActive(false);
        Owner().SetActive(false);
        return;
    }
    if (listToSwitch.empty()) return;
    // Made only on this path: after an early return IsEnabled stays false and SwitchTo has nothing
    // to store to.
    isEnabled = std::make_unique<Corvid::Utils::LocalStoredValue<bool>>(store, "Switcher" + id, true);
    // The handler captures this, so the connection is kept for OnDestroy to cut.
    if (auto* button = Owner().GetComponent<Platform::Button>()) click = button->OnClick().Subscribe([this] { Toggle(); });
    SwitchTo(isEnabled->Value());
}

void EnableSwitcher::SwitchTo(bool active) {
    for (auto* object : listToSwitch)
        if (object) object->SetActive(active);
    if (isEnabled) isEnabled->SetValue(active);
}

void EnableSwitcher::Toggle() {
    // The first entry decides for all: with states on, off, on, a toggle turns all three off. If
    // it is null, nothing changes.
    if (listToSwitch.empty() || !listToSwitch.front()) return;
    SwitchTo(!listToSwitch.front()->ActiveSelf());
}

void VersionIndicator::Awake() {
    // An authored label wins over the Text on the same object; with neither, nothing is written.
    if (auto* text = label ? label : Owner().GetComponent<Platform::Text>()) text->text = prefix + app.version;
}

void LoggerDisabler::Awake() {
    Platform::Log::Warning(
        "All debug logs will be disabled after this line in release build. You can enable logs in release builds in "
        "the LoggerDisabler script");
    // Comes after the warning so that the warning itself can still be logged.
    Platform::Log::SetEnabled(false);
}

// The factories keep references to prefs, app, scenes and time, so these must outlive both the
// factories and the components made from them.
void RegisterToolsComponents(Platform::ComponentRegistry& registry, Platform::PreferenceStore& prefs,
                             Platform::Application& app, Platform::SceneManager& scenes, const Platform::FrameTime& time) {
    registry.Register<EnableSwitcher>("EnableSwitcher", [&prefs](const nlohmann::json&) {
                return std::make_unique<EnableSwitcher>(prefs);
            })
        .Field("id", &EnableSwitcher::id)
        .Field("onlyInDebug", &EnableSwitcher::onlyInDebug)
        .ObjectRefList("listToSwitch", &EnableSwitcher::listToSwitch);
    // Makes a factory with its own default prefix. Only the pointer is captured, so callers must
    // pass text that lives on, as string literals do.
    auto version = [&app](const char* prefix) {
        return [&app, prefix](const nlohmann::json&) {
            auto indicator = std::make_unique<VersionIndicator>(app);
            indicator->prefix = prefix;
            return indicator;
        };
    };
    registry.Register<VersionIndicator>("VersionIndicator", version("v"))
        .Field("prefix", &VersionIndicator::prefix)
        .Ref("label", &VersionIndicator::label);
    // The splash's and the debug panel's templates name the label by their own names and fields.
    registry.Register<VersionIndicator>("BuildVersionView", version("v")).Ref("buildVersion", &VersionIndicator::label);
    // With an empty prefix, version 1.2 reads "1.2" here and "v1.2" by default under the other two
    // names.
    registry.Register<VersionIndicator>("BuildVersionDebug", version("")).Ref("label", &VersionIndicator::label);
    registry.Register<LoggerDisabler>("LoggerDisabler");
    registry.Register<StartSceneLoader>("StartSceneLoader", [&scenes](const nlohmann::json&) {
                return std::make_unique<StartSceneLoader>(scenes);
            }).Field("sceneName", &StartSceneLoader::sceneName);
    registry.Register<WanderingNoiseMover>("WanderingNoiseMover", [&time](const nlohmann::json&) {
                return std::make_unique<WanderingNoiseMover>(time);
            })
        .Field("amplitude", &WanderingNoiseMover::amplitude)
        .Field("frequency", &WanderingNoiseMover::frequency)
        .Field("seed", &WanderingNoiseMover::seed);
}

}  // namespace Orvane::Tools
