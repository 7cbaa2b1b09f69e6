/*
 * Builds slider, switch and button options and carries each new value to its callback and the
 * preference store. The router hands an option to its list, which in a development build calls
 * Init. For sliders and switches, Init sends the starting value through UpdateWith, the path later
 * changes also take.
 */
#include "debug_options/option_lists.h"

#include <algorithm>
#include <cmath>

namespace Corvid::DebugOptions {

RuntimeOption::RuntimeOption(Platform::PreferenceStore& store, std::string name, std::function<void(float)> onValueChanged,
                             float min, float max, float defaultValue)
    : Name(std::move(name)), OnValueChanged(std::move(onValueChanged)), Min(min), Max(max), Default(defaultValue),
      Value(defaultValue), store(store) {}

void RuntimeOption::Init() {
    // A default is written back too, so once stored it outlives a changed default in code.
    UpdateWith(store.HasKey(Name) ? store.GetFloat(Name, Default) : Default);
}

// With a range of 0 to 1, 1.5 becomes 1, but infinity becomes Default, not Max. Min must not
// exceed Max.
void RuntimeOption::UpdateWith(float value) {
    // A stored value is outside data too: NaN would pass any clamp.
    Value = std::isfinite(value) ? std::clamp(value, Min, Max) : Default;
    if (OnValueChanged) OnValueChanged(Value);
    store.SetFloat(Name, Value);
}

ToggleOption::ToggleOption(Platform::PreferenceStore& store, std::string name, bool defaultValue,
                           std::function<void(bool)> onValueChanged)
    : Name(std::move(name)), Default(defaultValue), Value(defaultValue), OnValueChanged(std::move(onValueChanged)),
      store(store) {}

void ToggleOption::Init() {
    // A stored 2 reads as off, even when Default is true.
    UpdateWith(store.HasKey(Name) ? store.GetInt(Name) == 1 : Default);
}

void ToggleOption::UpdateWith(bool value) {
    Value = value;
    if (OnValueChanged) OnValueChanged(value);
    store.SetInt(Name, value ? 1 : 0);
}

void DebugOptionsRouter::AddSlider(std::string name, float min, float max, float defaultValue,
                                   std::function<void(float)> onValueChanged) {
    AddOption(std::make_shared<RuntimeOption>(store, std::move(name), std::move(onValueChanged), min, max, defaultValue));
}

void DebugOptionsRouter::AddSwitch(std::string name, bool defaultValue, std::function<void(bool)> onValueChanged) {
    // In a development build the callback runs before this returns, so whatever it captures must
    // be ready.
    AddOption(std::make_shared<ToggleOption>(store, std::move(name), defaultValue, std::move(onValueChanged)));
}

void DebugOptionsRouter::AddButtons(std::string name, std::vector<NamedInvocation> invocations) {
    AddOption(std::make_shared<InvokableOption>(std::move(name), std::move(invocations)));
}

}  // namespace Corvid::DebugOptions
