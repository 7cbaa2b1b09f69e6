#pragma once
// The one window builder: a window class's template is loaded from "UI/" + its class name (once,
// then kept), instantiated under the right parent of the scene's UI root through the container,
// given a background when asked for or authored, and shown. The builder keeps the current windows
// in opening order; a window stops being current the moment it starts closing.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/di.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/util.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window.h"

namespace Corvid::Ui {

class IWindowsChecker {
public:
    virtual ~IWindowsChecker() = default;
    virtual bool IsAnyWindowsOpened() const = 0;
};

class WindowNotFoundException : public std::runtime_error {
public:
    explicit WindowNotFoundException(const std::string& name) : std::runtime_error("Can't find window prefab for: " + name) {}
};

class InfoPopUp;

class UiBuilder final : public IWindowsChecker {
public:
    UiBuilder(Platform::DiContainer& container, const Platform::TemplateBuilder& templates, const Platform::Resources& resources,
              Platform::SceneManager& scenes);
    ~UiBuilder() override;

    // A new window of class T on the first root of `rootType`, shown (with `options` when given).
    // Throws when there is no such root or no template for T.
    template <class T>
    T& CreateWindow(UiRootType rootType = UiRootType::Local, std::shared_ptr<IWindowOptions> options = nullptr,
                    bool withBackground = false) {
        static_assert(std::is_base_of_v<Window<>, T>, "Windows derive from Window<>");
        auto& root = FindRoot(rootType);
        const auto name = Platform::TypeName<T>();
        const auto& found = Template(name);
        Platform::GameObject& made = InstantiateHeld(root, found);
        auto* window = made.GetComponent<T>();
        if (!window) {
            made.Destroy();
            throw WindowNotFoundException(name);
        }
        Place(root, *window, found);
        Open(root, *window, std::move(options), withBackground);
        return *window;
    }
    template <class T>
    T& CreateWindowWithOptions(std::shared_ptr<IWindowOptions> options, UiRootType rootType = UiRootType::Local,
                               bool withBackground = false) {
        return CreateWindow<T>(rootType, std::move(options), withBackground);
    }

    // An InfoPopUp with `text` on the local root.
    void ShowInfoPopUp(const std::string& text);

    // The open windows, oldest first, read in place: a window that closes leaves this list, so a
    // caller that closes windows while walking it walks a copy.
    const std::vector<Window<>*>& CurrentWindows() const { return currentWindows; }
    bool IsAnyWindowsOpened() const override { return !currentWindows.empty(); }

    Platform::DiContainer& Container;

private:
    UiRoot& FindRoot(UiRootType type) const;
    const nlohmann::json& Template(const std::string& name);
    // The template under the root's windows parent, held inactive so nothing wakes before it is placed.
    Platform::GameObject& InstantiateHeld(UiRoot& root, const nlohmann::json& windowTemplate);
    // Under the pop-up parent when the window is a pop-up; injected; active again if authored so.
    void Place(UiRoot& root, Window<>& window, const nlohmann::json& windowTemplate);
    void Open(UiRoot& root, Window<>& window, std::shared_ptr<IWindowOptions> options, bool withBackground);

    const Platform::TemplateBuilder& templates;
    const Platform::Resources& resources;
    Platform::SceneManager& scenes;
    std::vector<Window<>*> currentWindows;  // in opening order
    // Window class name to its loaded template, never cleared: the program has one builder, so this
    // is the process's cache. An empty result is not kept, so a later request loads again.
    std::map<std::string, std::unique_ptr<nlohmann::json>> Cache;  // behind a pointer: users need not parse JSON
    Platform::Lifetime lifetime;  // last: windows that close after the builder is gone call nothing here
};

}  // namespace Corvid::Ui
