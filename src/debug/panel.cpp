/*
 * Runs the debug panel, from reading tool templates to laying out and scrolling the open tab.
 * DebugPanel::Start loads the tool documents, sorts them into tabs and opens the remembered one;
 * ActivateTab then clears the page and builds that tab's tools anew. Tools stay plain documents
 * until their tab is opened, so only the current tab has live objects. DebugPage::Layout sets the
 * content height that DebugScrollArea uses as its scroll limit.
 */
#include "debug/panel.h"

#include <algorithm>

#include "platform/log.h"

namespace Corvid::DebugPanel {

void from_json(const nlohmann::json& j, DebugTabSettings& settings) {
    settings.ids = j.value("ids", std::vector<std::string>{});
}

// Reads the tool's settings from the raw document without making an object. The first
// DebugComponent counts; a document without one is no tool and gives nullopt.
std::optional<DebugToolTemplate> ReadToolTemplate(const nlohmann::json& document) {
    auto components = document.find("components");
    if (components == document.end() || !components->is_array()) return std::nullopt;
    for (auto& component : *components) {
        if (component.value("type", "") != "DebugComponent") continue;
        DebugToolTemplate tool;
        tool.name = document.value("name", "");
        tool.tabId = component.value("tabId", "");
        tool.priority = component.value("priority", 0);
        tool.needToShow = component.value("needToShow", true);
        tool.document = document;
        return tool;
    }
    return std::nullopt;
}

std::vector<DebugToolTemplate> LoadToolTemplates(const Platform::TemplateBuilder& templates, const Platform::Resources& resources) {
    std::vector<DebugToolTemplate> tools;
    for (auto& name : resources.List("DebugPanel"))
        if (auto tool = ReadToolTemplate(templates.Load("DebugPanel/" + name))) tools.push_back(std::move(*tool));
    return tools;
}

// Gives each id its visible tools by rising priority, then appends tools with an unknown tab id to
// the last tab. With ids {A, B}, a tool for "C" lands at the end of B, whatever its priority.
std::vector<std::vector<DebugToolTemplate>> AssignToolsToTabs(const std::vector<std::string>& allIds,
                                                              const std::vector<DebugToolTemplate>& tools) {
    std::vector<std::string> ids(allIds.begin(), allIds.begin() + std::min(allIds.size(), DebugTabSettings::MaxSize));
    std::vector<std::vector<DebugToolTemplate>> tabs(ids.size());
    auto byPriority = [](const DebugToolTemplate& a, const DebugToolTemplate& b) { return a.priority < b.priority; };
    for (size_t i = 0; i < ids.size(); ++i) {
        for (auto& tool : tools)
            if (tool.tabId == ids[i] && tool.needToShow) tabs[i].push_back(tool);
        // The stable sort keeps the loaded order among equals: priorities x=2, y=1, z=1 become y,
        // z, x.
        std::stable_sort(tabs[i].begin(), tabs[i].end(), byPriority);
    }
    // Without tabs there is no last one to take the strays, and back() on an empty vector is
    // undefined.
    if (tabs.empty()) return tabs;
    std::vector<DebugToolTemplate> strays;
    for (auto& tool : tools)
        if (std::find(ids.begin(), ids.end(), tool.tabId) == ids.end()) strays.push_back(tool);
    std::stable_sort(strays.begin(), strays.end(), byPriority);
    tabs.back().insert(tabs.back().end(), strays.begin(), strays.end());
    return tabs;
}

std::string HeaderText(std::string name) {
    static const std::string marker = "DebugComponent";
    // "WalletDebugComponent" becomes "Wallet". The search goes on at the same position because
    // erase has moved the rest of the text there.
    for (auto at = name.find(marker); at != std::string::npos; at = name.find(marker, at)) name.erase(at, marker.size());
    return name;
}

int DebugLastTabStore::Get(int tabCount) {
    int index = store.GetInt(Key, 0);
    // The stored index can come from a longer tab list: 5 with three tabs falls back to 0.
    return index >= 0 && index < tabCount ? index : 0;
}

void DebugTab::SetTabActive(bool active) {
    isActive = active;
    if (background) background->color = active ? activeColor : disabledColor;
    // The label takes the opposite colour of the background, so it stays readable in both states.
    if (TabLabel) TabLabel->color = active ? disabledColor : activeColor;
}

Platform::GameObject& InstantiateInjected(Platform::DiContainer& container, const Platform::TemplateBuilder& templates,
                                          const nlohmann::json& document, Platform::GameObject& parent) {
    auto held = document;
    // Made inactive so that the components get their dependencies before they start to run. A
    // template that is itself inactive stays so.
    held["active"] = false;
    auto& object = templates.Instantiate(held, *parent.OwnerScene(), &parent);
    Platform::InjectGameObject(container, object);
    if (document.value("active", true)) object.SetActive(true);
    return object;
}

Platform::GameObject& DebugPage::Make(const nlohmann::json& document) {
    return InstantiateInjected(*container, *templates, document, content ? content->Owner() : Owner());
}

void DebugPage::Clear() {
    for (auto& item : items)
        for (auto* object : {item.header, item.tool, item.line})
            if (object && !object->IsDestroyed()) object->Destroy();
    items.clear();
    if (content) content->anchoredPosition.y = 0.0f;  // a new tab starts at its top
}

Platform::GameObject& DebugPage::AddTool(const DebugToolTemplate& tool) {
    Item item;
    item.header = &Make(templates->Load(headerPrefab));
    if (auto* header = item.header->GetComponent<DebugComponentHeader>(); header && header->label)
        header->label->text = HeaderText(tool.name);
    item.tool = &Make(tool.document);
    item.line = &Make(templates->Load(separationLine));
    items.push_back(item);
    Layout();
    return *item.tool;
}

void DebugPage::Layout() {
    // A tool that removed itself takes its header and line along.
    for (auto& item : items)
        if (item.tool && item.tool->IsDestroyed()) {
            for (auto* object : {item.header, item.line})
                if (object && !object->IsDestroyed()) object->Destroy();
            item = {};
        }
    std::erase_if(items, [](const Item& item) { return item.tool == nullptr; });
    float y = 0.0f;
    for (auto& item : items)
        for (auto* object : {item.header, item.tool, item.line}) {
            auto* rect = object->GetComponent<Platform::RectTransform>();
            // Inactive pieces take up no room.
            if (!rect || !object->ActiveSelf()) continue;
            rect->anchorMin = {0.0f, 1.0f};
            rect->anchorMax = {1.0f, 1.0f};
            rect->pivot = {0.5f, 1.0f};
            // With spacing 10, a header of 40 and a tool of 100, the header sits at 0, the tool at
            // -50 and the line at -160.
            rect->anchoredPosition = {rect->anchoredPosition.x, -y};
            y += rect->sizeDelta.y + spacing;
        }
    if (content) content->sizeDelta.y = y;
}

void DebugScrollArea::OnPointerDown(glm::vec2 canvasPoint) {
    Selectable::OnPointerDown(canvasPoint);
    pressY = canvasPoint.y;
    pressOffset = content ? content->anchoredPosition.y : 0.0f;
}

void DebugScrollArea::OnPointerDrag(glm::vec2 canvasPoint) {
    Selectable::OnPointerDrag(canvasPoint);
    // Measured from the press, not from the last drag event, so clamping at an end adds up no
    // error.
    ScrollTo(pressOffset + (canvasPoint.y - pressY));  // y is up: dragging up shows what is below
}

void DebugScrollArea::ScrollTo(float offset) {
    if (!content) return;
    auto* own = Owner().GetComponent<Platform::RectTransform>();
    const float page = own ? own->CanvasRect().Size().y : 0.0f;
    // Content of 900 on a page of 600 scrolls from 0 to 300. The inner max keeps the upper bound
    // at 0 for short content, as clamp needs low <= high.
    content->anchoredPosition.y = std::clamp(offset, 0.0f, std::max(0.0f, content->sizeDelta.y - page));
}

void DebugPanel::Start() {
    components = LoadToolTemplates(*templates, *resources);
    ids = tabSettings->ids;
    // Cut before the tools are assigned, so tools of a dropped id go to the last remaining tab
    // instead of vanishing.
    if (ids.size() > DebugTabSettings::MaxSize) ids.resize(DebugTabSettings::MaxSize);
    if (ids.size() > tabs.size()) ids.resize(tabs.size());  // the template has no more tabs to show
    auto assigned = AssignToolsToTabs(ids, components);
    for (size_t i = 0; i < tabs.size(); ++i) {
        auto* tab = tabs[i];
        if (i >= ids.size()) {
            tab->Owner().SetActive(false);
            continue;
        }
        if (tab->TabLabel) tab->TabLabel->text = ids[i];
        tab->components = assigned[i];
        if (tab->TabButton) clicks.push_back(tab->TabButton->OnClick().Subscribe([this, i] { ActivateTab(static_cast<int>(i)); }));
        tab->SetTabActive(false);
    }
    if (closeButton) clicks.push_back(closeButton->OnClick().Subscribe([this] { Close(); }));
    if (!ids.empty()) ActivateTab(lastTabStore->Get(TabCount()));
    alphaController->SetInstance(this);
}

void DebugPanel::ActivateTab(int index) {
    // Choosing the current tab again is allowed and rebuilds its tools.
    if (index < 0 || index >= TabCount() || !debugPage) return;
    if (currentTab >= 0) tabs[static_cast<size_t>(currentTab)]->SetTabActive(false);
    currentTab = index;
    auto* tab = tabs[static_cast<size_t>(index)];
    tab->SetTabActive(true);
    debugPage->Clear();
    for (auto& tool : tab->components) {
        // A tool that throws is logged and skipped, so the others still appear and the tab is
        // still remembered.
        try {
            debugPage->AddTool(tool);
        } catch (const std::exception& e) {
            Platform::Log::Error("Debug panel: tool " + tool.name + " failed: " + e.what());
        }
    }
    lastTabStore->Set(index);
}

void DebugPanel::ApplyValue(float alpha) {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

void DebugPanel::Close() { Owner().Destroy(); }

void DebugPanel::OnDestroy() {
    // The controller outlives the panel and would otherwise keep a dangling pointer.
    if (alphaController) alphaController->Forget(this);
    clicks.clear();
    destroyed.Invoke();
}

}  // namespace Corvid::DebugPanel
