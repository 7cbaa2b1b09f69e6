/*
 * Shows or hides listed objects by a flag stored as text, writes the version into a label, and
 * turns the log off. The switcher's start and its button both end in SwitchTo, which sets the
 * objects and then saves the state.
 */
#include "tools/small_tools.h"

#include "platform/canvas/canvas.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace Orvane::Tools {

void EnableSwitcher::Start() {
    if (onlyInDebug) {
        for (auto* object : listToSwitch) object->SetActive(false);
        Owner().SetActive(false);
        // Leaves before the flag is read or the click is hooked.
        return;
    }
    if (listToSwitch.empty()) return;
    if (!store) store = &Platform::Engine::Current().Prefs();
    auto key = StoreKey();
    // The first run writes the default, so a new list starts shown.
    if (!store->HasKey(key)) store->SetString(key, "True");
    auto text = store->GetString(key, "True");
    // Either spelling means shown; another text, such as "1", hides the list.
    bool active = text == "True" || text == "true";
    if (auto* button = Owner().GetComponent<Platform::Button>()) click = button->onClick.Subscribe([this] { Toggle(); });
    SwitchTo(active);
}

void EnableSwitcher::SwitchTo(bool active) {
    for (auto* object : listToSwitch) object->SetActive(active);
    if (store) store->SetString(StoreKey(), active ? "True" : "False");
}

void EnableSwitcher::Toggle() {
    // The first object decides for the whole list, even when the others differ from it.
    if (!listToSwitch.empty()) SwitchTo(!listToSwitch.front()->ActiveSelf());
}

void VersionIndicator::Awake() {
    if (auto* text = Owner().GetComponent<Platform::Text>()) text->text = prefix + Platform::Engine::Current().App().version;
}

void LoggerDisabler::Awake() {
    Platform::Log::Warning(
        "All debug logs will be disabled after this line in release build. You can enable logs in release builds in "
        "the LoggerDisabler script");
    // Must follow the warning, which would otherwise be logged with the log already off.
    Platform::Log::SetEnabled(false);
}

}  // namespace Orvane::Tools
