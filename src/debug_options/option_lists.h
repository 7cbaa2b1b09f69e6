#pragma once
// The registry of named debug options that any module may add to at start-up: sliders
// (RuntimeOption), switches (ToggleOption) and groups of buttons (InvokableOption).
//
// A development build keeps what is added and restores it at once: AddOption calls the option's
// Init(), which reads the stored value (the preference store, keyed by the option's name as written)
// and applies it. The release build keeps nothing: AddOption drops the option unread, so no stored
// value is read and nothing is applied.
//
// This part sits below the modules that add options (saves among them), so it knows only the
// platform and the build; the panel that shows the lists is the debug module's (debug/debug_panel.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/prefs.h"

namespace Corvid::DebugOptions {

class IDebugOption {
public:
    virtual ~IDebugOption() = default;
    virtual void Init() = 0;
    virtual const std::string& OptionName() const = 0;
};

// A slider. Its value is stored as a float under Name.
class RuntimeOption final : public IDebugOption {
public:
    RuntimeOption(Platform::PreferenceStore& store, std::string name, std::function<void(float)> onValueChanged, float min,
                  float max, float defaultValue);

    std::string Name;
    std::function<void(float)> OnValueChanged;  // may be empty
    float Min = 0.0f;
    float Max = 1.0f;
    float Default = 0.0f;
    float Value = 0.0f;

    void Init() override;  // the stored value, else Default
    void UpdateWith(float value);  // clamped into [Min, Max], applied, stored
    const std::string& OptionName() const override { return Name; }

private:
    Platform::PreferenceStore& store;
};

// A switch. Its value is stored as 1 or 0 under Name.
class ToggleOption final : public IDebugOption {
public:
    ToggleOption(Platform::PreferenceStore& store, std::string name, bool defaultValue, std::function<void(bool)> onValueChanged);

    std::string Name;
    bool Default = false;
    bool Value = false;
    std::function<void(bool)> OnValueChanged;  // may be empty

    void Init() override;  // the stored integer = 1, else Default
    void UpdateWith(bool value);
    const std::string& OptionName() const override { return Name; }

private:
    Platform::PreferenceStore& store;
};

struct NamedInvocation {
    std::string Name;
    std::function<void()> OnInvoked;
};

// A group of buttons; it stores nothing.
class InvokableOption final : public IDebugOption {
public:
    InvokableOption(std::string name, std::vector<NamedInvocation> invocations)
        : Name(std::move(name)), InvocationsList(std::move(invocations)) {}

    std::string Name;
    std::vector<NamedInvocation> InvocationsList;

    void Init() override {}
    const std::string& OptionName() const override { return Name; }
};

// The options of one kind, in the order they were added.
template <class T>
class DebugOptions {
public:
    explicit DebugOptions(const AppEnvironment& environment) : keeps(environment.build == BuildType::Debug) {}

    const std::vector<std::shared_ptr<T>>& Options() const { return options; }

    void AddOption(std::shared_ptr<T> option) {
        if (!keeps || !option) return;
        options.push_back(option);
        option->Init();
    }

private:
    bool keeps;  // the build is a development one
    std::vector<std::shared_ptr<T>> options;
};

class RuntimeOptions final : public DebugOptions<RuntimeOption> {
public:
    using DebugOptions::DebugOptions;
};
class ToggleOptions final : public DebugOptions<ToggleOption> {
public:
    using DebugOptions::DebugOptions;
};
class InvokableOptions final : public DebugOptions<InvokableOption> {
public:
    using DebugOptions::DebugOptions;
};

// The one door modules add options through; it forwards each kind to its list and makes the
// options over the program's preference store.
class DebugOptionsRouter {
public:
    DebugOptionsRouter(RuntimeOptions& runtimeOptions, ToggleOptions& toggleOptions, InvokableOptions& invokableOptions,
                       Platform::PreferenceStore& store)
        : runtimeOptions(runtimeOptions), toggleOptions(toggleOptions), invokableOptions(invokableOptions), store(store) {}

    // The three lists (C++ cannot give a member the name of its type here).
    const RuntimeOptions& Runtime() const { return runtimeOptions; }
    const ToggleOptions& Toggles() const { return toggleOptions; }
    const InvokableOptions& Invokables() const { return invokableOptions; }

    void AddOption(std::shared_ptr<RuntimeOption> option) { runtimeOptions.AddOption(std::move(option)); }
    void AddOption(std::shared_ptr<ToggleOption> option) { toggleOptions.AddOption(std::move(option)); }
    void AddOption(std::shared_ptr<InvokableOption> option) { invokableOptions.AddOption(std::move(option)); }

    // Shorthands that make the option over the store first.
    void AddSlider(std::string name, float min, float max, float defaultValue, std::function<void(float)> onValueChanged);
    void AddSwitch(std::string name, bool defaultValue, std::function<void(bool)> onValueChanged);
    void AddButtons(std::string name, std::vector<NamedInvocation> invocations);

private:
    RuntimeOptions& runtimeOptions;
    ToggleOptions& toggleOptions;
    InvokableOptions& invokableOptions;
    Platform::PreferenceStore& store;
};

}  // namespace Corvid::DebugOptions
