// Which tools go on which tab, the header texts and the stored last tab.

#include <gtest/gtest.h>

#include "debug/panel.h"
#include "support/harness.h"

namespace {

using namespace Corvid::DebugPanel;

// Checks the panel's logic without a running panel, on hand-made tool templates, JSON text and a
// temporary preference store. Tool builds a template from just the fields that matter for sorting,
// AssignToolsToTabs spreads the templates over the tabs, and Names reduces the result to tool
// names so that it can be compared with a plain nested list.
DebugToolTemplate Tool(std::string name, std::string tab, int priority, bool show = true) {
    return {std::move(name), std::move(tab), priority, show, {}};
}

// A tab without tools stays in the result as an empty list, so {{"shown"}, {}} means two tabs,
// while {} means there are none.
std::vector<std::vector<std::string>> Names(const std::vector<std::vector<DebugToolTemplate>>& tabs) {
    std::vector<std::vector<std::string>> out;
    for (auto& tab : tabs) {
        out.emplace_back();
        for (auto& tool : tab) out.back().push_back(tool.name);
    }
    return out;
}

TEST(DebugPanelTabs, ToolsGoToTheirTabByPriorityAndStraysToTheLastTab) {
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        std::vector<DebugToolTemplate> tools;
        std::vector<std::vector<std::string>> expected;
    };
    // Strays are sorted among themselves and put behind the last tab's own tools: b has priority 9
    // and still comes before stray1 with 1. In the case of five ids, D is the last tab, so e
    // follows d despite its lower priority.
    const std::vector<Case> cases = {
        {"by priority, equal priorities keep their file order",
         {"A", "B"},
         {Tool("a2", "A", 2), Tool("a1", "A", 1), Tool("a1b", "A", 1), Tool("b0", "B", 0)},
         {{"a1", "a1b", "a2"}, {"b0"}}},
        {"a hidden tool of a listed tab is left out",
         {"A", "B"},
         {Tool("shown", "A", 0), Tool("hidden", "A", 1, false)},
         {{"shown"}, {}}},
        {"a tool of no listed tab goes last on the last tab, hidden or not, by priority",
         {"A", "B"},
         {Tool("stray2", "Z", 2, false), Tool("b", "B", 9), Tool("stray1", "", 1)},
         {{}, {"b", "stray1", "stray2"}}},
        {"only the first four ids are tabs; a tool of the fifth is a stray",
         {"A", "B", "C", "D", "E"},
         {Tool("e", "E", 0), Tool("d", "D", 5)},
         {{}, {}, {}, {"d", "e"}}},
        {"no ids: no tabs, and nowhere to put anything",
         {},
         {Tool("x", "A", 0)},
         {}},
    };
    for (auto& c : cases) EXPECT_EQ(Names(AssignToolsToTabs(c.ids, c.tools)), c.expected) << c.what;
}

TEST(DebugPanelTabs, ATemplateIsReadFromItsDebugComponentAndOthersAreNotTools) {
    // The DebugComponent is second in the list, so the reader has to search by type and not take
    // the first entry.
    auto tool = ReadToolTemplate(nlohmann::json::parse(R"({"name": "WalletDebugComponent", "components": [
        {"type": "RectTransform"}, {"type": "DebugComponent", "tabId": "Game", "priority": 3, "needToShow": false}]})"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->tabId, "Game");
    EXPECT_EQ(tool->priority, 3);
    EXPECT_FALSE(tool->needToShow);
    EXPECT_FALSE(ReadToolTemplate(nlohmann::json::parse(R"({"name": "Line", "components": [{"type": "Image"}]})")));
    EXPECT_EQ(HeaderText("WalletDebugComponent"), "Wallet");
    // The words are removed wherever they occur, not just at the end of the name.
    EXPECT_EQ(HeaderText("DebugComponentADebugComponentB"), "AB");
}

TEST(DebugPanelTabs, AStoredTabPastTheTabsThereAreFallsBackToTheFirst) {
    Testing::TempDir dir;
    Platform::PreferenceStore prefs(dir.Path());
    DebugLastTabStore store(prefs);
    EXPECT_EQ(store.Get(4), 0) << "nothing stored";
    // With four tabs, 3 is the last valid index and 4 the first one past the end. Negative values
    // fall back to 0 too.
    for (auto [stored, expected] : {std::pair{3, 3}, {4, 0}, {17, 0}, {-1, 0}}) {
        prefs.SetInt(DebugLastTabStore::Key, stored);
        EXPECT_EQ(store.Get(4), expected) << "stored " << stored;
    }
}

}  // namespace
