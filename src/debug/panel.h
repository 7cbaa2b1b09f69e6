#pragma once
// The debug panel: a row of at most four tabs and one page that shows the tools of the current tab.
//
// Tools are templates in the resource folder "DebugPanel", each marked by a DebugComponent (its tab,
// its order inside the tab, whether to show it). Tab ids come from the settings asset
// DebugTabSettings. Activating a tab rebuilds the page: for each tool a header (the template's name
// without "DebugComponent"), the tool itself (made through the container) and a separation line.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "debug/view_parameters.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace Corvid::DebugPanel {

// Marks a tool template.
class DebugComponent final : public Platform::Component {
public:
    std::string tabId;
    int priority = 0;       // ascending inside the tab
    bool needToShow = true;
};

struct DebugTabSettings final : Platform::SettingsAsset {
    static constexpr size_t MaxSize = 4;
    std::vector<std::string> ids;  // in tab order
};
void from_json(const nlohmann::json& j, DebugTabSettings& settings);

// One tool template as the panel reads it, without making it.
struct DebugToolTemplate {
    std::string name;  // the template object's name
    std::string tabId;
    int priority = 0;
    bool needToShow = true;
    nlohmann::json document;
};

// The template's DebugComponent fields; a template without one is none of the panel's.
std::optional<DebugToolTemplate> ReadToolTemplate(const nlohmann::json& document);
// Every tool template under "DebugPanel" in the resources, in file-name order.
std::vector<DebugToolTemplate> LoadToolTemplates(const Platform::TemplateBuilder& templates, const Platform::Resources& resources);
// The tools of each tab: those of its id that are to be shown, by priority (stable); templates of no
// listed id go to the last tab, by priority, shown or not. At most MaxSize ids count.
std::vector<std::vector<DebugToolTemplate>> AssignToolsToTabs(const std::vector<std::string>& ids,
                                                              const std::vector<DebugToolTemplate>& tools);
// "LevelDebugComponent" -> "Level": every "DebugComponent" taken out.
std::string HeaderText(std::string name);

// The tab the player used last, under "DebugLastTabIndex".
class DebugLastTabStore {
public:
    static constexpr const char* Key = "DebugLastTabIndex";
    explicit DebugLastTabStore(Platform::PreferenceStore& store) : store(store) {}

    // The stored index, or the first tab when it is past the tabs there are (or negative).
    int Get(int tabCount);
    void Set(int index) { store.SetInt(Key, index); }

private:
    Platform::PreferenceStore& store;
};

class DebugComponentHeader final : public Platform::Component {
public:
    Platform::Text* label = nullptr;
};

class DebugTab final : public Platform::Component {
public:
    Platform::Button* TabButton = nullptr;
    Platform::Text* TabLabel = nullptr;
    Platform::Image* background = nullptr;
    glm::vec4 activeColor{1.0f};
    glm::vec4 disabledColor{0.2f, 0.2f, 0.2f, 1.0f};
    std::vector<DebugToolTemplate> components;

    // Active: background activeColor, label disabledColor; inactive the other way round.
    void SetTabActive(bool active);
    bool IsTabActive() const { return isActive; }

private:
    bool isActive = false;
};

// The page: its items stacked from the top of `content`, a tool's header and line going with it.
class DebugPage final : public Platform::Component, public Platform::InjectedByMethod<DebugPage> {
public:
    std::string headerPrefab = "Templates/Debug/Header";
    std::string separationLine = "Templates/Debug/SeparationLine";
    Platform::RectTransform* content = nullptr;
    float spacing = 8.0f;

    void Inject(Platform::DiContainer& container, Platform::TemplateBuilder& templates) {
        this->container = &container;
        this->templates = &templates;
    }

    void Clear();
    // Header, tool (injected), line; returns the tool's object.
    Platform::GameObject& AddTool(const DebugToolTemplate& tool);
    // Restacks the items by their present heights (tools grow when they start, some remove themselves).
    void Layout();

protected:
    void LateUpdate() override { Layout(); }

private:
    struct Item {
        Platform::GameObject* header = nullptr;
        Platform::GameObject* tool = nullptr;
        Platform::GameObject* line = nullptr;
    };
    Platform::GameObject& Make(const nlohmann::json& document);

    Platform::DiContainer* container = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
    std::vector<Item> items;
};

// Drags the page's content up and down inside the page: the canvas has no scroll view. A drag that
// starts on a control is the control's; one on a label, a line or the empty page scrolls.
class DebugScrollArea final : public Platform::Selectable {
public:
    Platform::RectTransform* content = nullptr;

    void OnPointerDown(glm::vec2 canvasPoint) override;
    void OnPointerDrag(glm::vec2 canvasPoint) override;
    // From 0 (the top) to as far as the content is taller than the page.
    void ScrollTo(float offset);

private:
    float pressY = 0.0f;
    float pressOffset = 0.0f;
};

class DebugPanel final : public Platform::Component, public Platform::InjectedByMethod<DebugPanel>, public DebugViewParameter<float> {
public:
    std::vector<DebugTab*> tabs;  // in child order
    DebugPage* debugPage = nullptr;
    Platform::CanvasGroup* canvasGroup = nullptr;
    Platform::Button* closeButton = nullptr;
    Platform::Sink<> Destroyed() { return destroyed; }  // raised as the panel's object goes

    void Inject(DebugPanelAlphaController& alpha, DebugTabSettings& settings, DebugLastTabStore& lastTab,
                Platform::TemplateBuilder& templates, Platform::Resources& resources) {
        alphaController = &alpha;
        tabSettings = &settings;
        lastTabStore = &lastTab;
        this->templates = &templates;
        this->resources = &resources;
    }

    void ApplyValue(float alpha) override;
    void ActivateTab(int index);
    int CurrentTabIndex() const { return currentTab; }
    int TabCount() const { return static_cast<int>(ids.size()); }
    void Close();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    DebugPanelAlphaController* alphaController = nullptr;
    DebugTabSettings* tabSettings = nullptr;
    DebugLastTabStore* lastTabStore = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
    Platform::Resources* resources = nullptr;
    int currentTab = -1;
    std::vector<std::string> ids;
    std::vector<DebugToolTemplate> components;
    std::vector<Platform::Connection> clicks;
    Platform::Event<> destroyed;
};

// Instantiates `document` under `parent` held inactive, injects it, then lets it wake, so its
// components' Awake already has what they use.
Platform::GameObject& InstantiateInjected(Platform::DiContainer& container, const Platform::TemplateBuilder& templates,
                                          const nlohmann::json& document, Platform::GameObject& parent);

}  // namespace Corvid::DebugPanel
