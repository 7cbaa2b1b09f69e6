/*
 * Lists the current level's config as text rows stacked downwards under the tool's own object.
 * Lines turns the config into strings, and Start makes one row for each and grows the tool by
 * their total height. The rows are built only in Start and don't follow a later level change.
 */
#include "debug/tabs/level_config_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/canvas.h"

namespace Corvid::DebugPanel {

std::vector<std::string> LevelConfigDebug::Lines(const Orvane::Levels::LevelConfig& config) {
    nlohmann::ordered_json json = nlohmann::json(config);
    std::vector<std::string> lines;
    // The record's own member order, not the sorted one.
    for (auto& name : {"LevelId", "AreaId", "MovementPattern", "LockAllMixesExceptEmpty", "LevelCompletionMode",
                       "GenerateAdditiveColors", "DisableLevelColorsModification", "AllowAnyColorGeneration"}) {
        auto it = json.find(name);
        // A member the JSON lacks is left out rather than shown empty.
        if (it == json.end()) continue;
        lines.push_back(std::string(name) + ": <b>" + it->dump(4) + "</b>");
    }
    return lines;
}

void LevelConfigDebug::Start() {
    auto& level = levels->CurrentLevel();
    if (!level || !level->Config) return;
    auto document = templates->Load(lineTemplate);
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    float y = 0.0f;
    for (auto& text : Lines(*level->Config)) {
        auto& object = templates->Instantiate(document, *Owner().OwnerScene(), &Owner());
        // Nested values are dumped over several lines: text with 3 line breaks gets 4 * 30 = 120
        // at the default lineHeight.
        const float height = lineHeight * static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
        if (auto* line = object.GetComponent<Platform::RectTransform>()) {
            line->anchorMin = {0.0f, 1.0f};
            line->anchorMax = {1.0f, 1.0f};
            line->pivot = {0.5f, 1.0f};
            line->anchoredPosition = {0.0f, -y};
            line->sizeDelta = {line->sizeDelta.x, height};
        }
        if (auto* label = object.GetComponent<Platform::Text>()) label->text = text;
        y += height;
    }
    // Added to the height the object already had, not put in its place.
    if (rect) rect->sizeDelta.y += y;
}

}  // namespace Corvid::DebugPanel
