/*
 * Takes a window from its template to the screen. Template loads and caches the JSON,
 * InstantiateHeld builds the object switched off, Place gives it its parent and dependencies and
 * switches it on, and Open adds the background and shows it. Open needs the window to have a
 * parent already. The list of current windows is kept by Open and by each window's closing event.
 */
#include "ui/windows/ui_builder.h"

#include <nlohmann/json.hpp>

#include "ui/windows/info_pop_up.h"

namespace Corvid::Ui {
namespace {

// A root without a dedicated parent for this kind of window holds it directly.
Platform::GameObject& ParentOf(const UiRoot& root, bool popup) {
    auto* parent = popup ? root.popUpsParent : root.windowsParent;
    return parent ? *parent : root.Owner();
}

}  // namespace

UiBuilder::UiBuilder(Platform::DiContainer& container, const Platform::TemplateBuilder& templates,
                     const Platform::Resources& resources, Platform::SceneManager& scenes)
    : Container(container), templates(templates), resources(resources), scenes(scenes) {}

UiBuilder::~UiBuilder() = default;

// The first match in scene order wins, and having none is an error, so callers always get a usable
// root.
UiRoot& UiBuilder::FindRoot(UiRootType type) const {
    UiRoot* found = nullptr;
    scenes.ForEachScene([&](Platform::Scene& scene) {
        if (found) return;
        for (auto* root : scene.FindComponents<UiRoot>())
            if (root->type == type) {
                found = root;
                return;
            }
    });
    if (!found) throw std::runtime_error(fmt::format("Can not find UiRoot of type {0}", ToString(type)));
    return *found;
}

const nlohmann::json& UiBuilder::Template(const std::string& name) {
    auto cached = Cache.find(name);
    if (cached != Cache.end() && !cached->second->is_null()) return *cached->second;
    const auto path = "UI/" + name;
    nlohmann::json loaded;
    if (resources.Find(path)) loaded = templates.Load(path);
    Platform::Log::Info("loading " + path);
    // Null covers both a missing resource and an empty template. Nothing stays cached, so a later
    // call tries to load again.
    if (loaded.is_null()) {
        Cache.erase(name);
        throw WindowNotFoundException(name);
    }
    auto& kept = Cache[name];
    // The JSON lives in its own allocation, so the returned reference does not depend on where the
    // cache keeps its entries.
    kept = std::make_unique<nlohmann::json>(std::move(loaded));
    return *kept;
}

Platform::GameObject& UiBuilder::InstantiateHeld(UiRoot& root, const nlohmann::json& windowTemplate) {
    // Works on a copy, because the template may be the cached one and Place still needs its
    // authored "active" value.
    auto held = windowTemplate;
    held["active"] = false;
    auto& parent = ParentOf(root, false);
    return templates.Instantiate(held, *parent.OwnerScene(), &parent);
}

void UiBuilder::Place(UiRoot& root, Window<>& window, const nlohmann::json& windowTemplate) {
    auto& object = window.Owner();
    // Whether a window is a pop-up is known only from the built object, so each starts under the
    // windows' parent and pop-ups move here.
    if (window.IsPopup()) object.SetParent(&ParentOf(root, true));
    // Injected while still switched off, so code that runs on activation already finds its
    // dependencies.
    Platform::InjectGameObject(Container, object);
    if (windowTemplate.value("active", true)) object.SetActive(true);
}

void UiBuilder::Open(UiRoot& root, Window<>& window, std::shared_ptr<IWindowOptions> options, bool withBackground) {
    auto& parent = *window.Owner().Parent();
    // Either the caller or the window itself can ask for a background.
    if (withBackground || window.ShowBack()) {
        auto& back = root.SpawnBackground(parent);
        back.SetSiblingIndex(window.Owner().SiblingIndex());  // directly behind the window
        auto* background = back.GetComponent<UiBackground>();
        // Capturing the window by reference relies on the background going away with it, which the
        // closing subscription below sees to.
        if (background && window.CloseOnBackgroundClick()) background->ClickAction = [&window] { window.Close(); };
        if (background && window.TransparentBack()) background->MakeTransparent();
        window.Closing().Subscribe([&back] { back.Destroy(); }).Release();
    }
    // Current before it is shown: a window that closes while it opens leaves the list at once
    // instead of staying in it for good.
    window.Closing().Subscribe(lifetime.Guarded([this, &window] { std::erase(currentWindows, &window); })).Release();
    currentWindows.push_back(&window);
    if (options) window.ShowWithOptions(std::move(options));
    else window.Show();
}

// Asks for a new pop-up each time; a repeated text is dropped by the pop-up itself in Prepare.
void UiBuilder::ShowInfoPopUp(const std::string& text) {
    auto options = std::make_shared<InfoPopUpOptions>();
    options->Text = text;
    CreateWindowWithOptions<InfoPopUp>(std::move(options), UiRootType::Local);
}

}  // namespace Corvid::Ui
