/*
 * Looks for content that refers to something undefined or that cannot work in play. One function
 * loads the settings assets and passes them to the other, which gathers the known ids into sets
 * and then checks the settings, the level configs and the areas' object trees against them. Last,
 * each level whose area is found has its colours compared through the palette check. Problems are
 * collected as sentences instead of stopping at the first, and an empty list means that none was
 * found.
 */
#include "game/content/content_check.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "game/config/splotter_config.h"
#include "game/content/palette_check.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter {
namespace {

// Calls `visit` with every component description in the object tree and the object carrying it.
template <class F>
void ForEachComponent(const nlohmann::json& object, const F& visit) {
    // Anything but an object ends this branch quietly. An object's own components are visited
    // before its children's, each together with the whole component array, so the visitor can look
    // at what sits beside it.
    if (!object.is_object()) return;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (auto& component : *components) visit(component, *components);
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (auto& child : *children) ForEachComponent(child, visit);
}

// The is_object test has to come first, because value() throws on other JSON types. A component
// without a type reads as an empty string.
bool HasComponent(const nlohmann::json& components, const std::string& type) {
    for (auto& component : components)
        if (component.is_object() && component.value("type", std::string()) == type) return true;
    return false;
}

}  // namespace

std::vector<std::string> FindGameContentErrors(const Levels::LevelConfigList& configs,
                                               const std::vector<nlohmann::json>& areas, const GameContent& content) {
    std::vector<std::string> errors;
    // Used for look-up only, so a repeated id simply collapses into one entry.
    std::set<std::string> colors, patterns, environments;
    for (auto& entry : content.palette.colors) colors.insert(entry.id);
    for (auto& pattern : content.rotation.movementPatterns) patterns.insert(pattern.Id);
    for (auto& environment : content.environments.settings) environments.insert(environment.Id);

    // The code itself uses these two ids, so they must exist even if no level names them.
    for (auto* id : {SplotterConstants::EmptyColor, SplotterConstants::AnyColor})
        if (!colors.contains(id)) errors.push_back(std::string("The palette has no colour ") + id);
    if (!patterns.contains(SplotterConstants::DefaultMovementPattern))
        errors.push_back(std::string("ChartRotationSettings has no pattern ") + SplotterConstants::DefaultMovementPattern);
    // When a step's turns are done the disc takes that step's speed and counts the next step's turns
    // at it; at a standstill it counts none, so the step after a stop must count none (it is passed
    // at once). The first step follows the last one.
    for (auto& pattern : content.rotation.movementPatterns) {
        const auto& steps = pattern.PatternSteps;
        // Without speed settings there is nothing to look a step's speed up in, so the steps are
        // passed over.
        for (size_t i = 0; i < steps.size() && !content.rotation.speedSettings.empty(); ++i) {
            // The remainder wraps the last step round to the first: with three steps and a stop at
            // index 2, the next index is (2 + 1) % 3 = 0, reported as step 1. A pattern of one
            // step is its own successor.
            const auto& next = steps[(i + 1) % steps.size()];
            if (content.rotation.GetSpeedData(steps[i].SpeedMode).Value == 0.0f && next.TurnsCount > 0.0f)
                errors.push_back("Movement pattern " + pattern.Id + ": step " + std::to_string((i + 1) % steps.size() + 1) +
                                 " counts turns after a stop, so the disc would never turn again");
        }
    }
    // Each of the three colours is checked separately, so one mix can add up to three errors.
    for (auto& mix : content.mixing.mixes)
        for (auto* color : {&mix.result, &mix.firstColor, &mix.secondColor})
            if (!colors.contains(*color)) errors.push_back("Mix " + mix.firstColor + " + " + mix.secondColor + " names the unknown colour " + *color);
    // An empty pattern name is let through; only a name that is given has to exist.
    for (auto& config : configs)
        if (config && !config->MovementPattern.empty() && !patterns.contains(config->MovementPattern))
            errors.push_back("Level config " + config->LevelId + " names the unknown movement pattern " + config->MovementPattern);
    if (content.divisions)
        for (auto& config : configs) {
            // A level without its own BallDamage has nothing to look up.
            if (!config || !config->BallDamage) continue;
            try {
                // The returned data is not needed: the call is made for its exception, which is
                // how a damage without an entry shows itself.
                content.divisions->GetDataFor(*config->BallDamage);
            } catch (const std::exception&) {
                errors.push_back(fmt::format("Level config {0}: no DivisionSettings entry covers its BallDamage {1}", config->LevelId,
                                             *config->BallDamage));
            }
        }

    for (auto& area : areas) {
        const std::string name = area.value("name", std::string("?"));
        // The type is tested before get, which throws on anything but a string. dump() can print
        // any JSON value, so a sector without a colour is reported as null.
        auto checkColor = [&](const nlohmann::json& color, const char* where) {
            if (!color.is_string() || !colors.contains(color.get<std::string>()))
                errors.push_back("Area " + name + ": " + where + " names the unknown colour " + color.dump());
        };
        ForEachComponent(area, [&](const nlohmann::json& component, const nlohmann::json& siblings) {
            const auto type = component.value("type", std::string());
            if (type == "PieTarget") {
                // The target draws and animates itself through these two, on its own object.
                for (const char* part : {"PieChartMesh", "HitTargetAnimator"})
                    if (!HasComponent(siblings, part)) errors.push_back("Area " + name + ": the target has no " + part + " beside it");
                // A missing list, one that is not an array and an empty one all give the same
                // error, since each leaves the target without sectors.
                auto elements = component.find("elements");
                if (elements == component.end() || !elements->is_array() || elements->empty())
                    errors.push_back("Area " + name + ": the target has no sectors");
                else
                    for (auto& element : *elements) checkColor(element.value("color", nlohmann::json()), "a sector");
            } else if (type == "LevelView") {
                // Ball colours are optional here, unlike sectors: an area without the list gives
                // no error.
                if (auto balls = component.find("BallColors"); balls != component.end() && balls->is_array())
                    for (auto& ball : *balls) checkColor(ball, "a ball");
                // A missing id reads as an empty string and gets its own message, apart from an id
                // that is unknown.
                auto environment = component.value("environmentSettingsId", std::string());
                if (environment.empty()) errors.push_back("Area " + name + " names no environment");
                else if (!environments.contains(environment))
                    errors.push_back("Area " + name + " names the unknown environment " + environment);
            }
        });
    }

    // Each level's colours, told apart in every view.
    for (auto& config : configs) {
        if (!config) continue;
        auto area = std::find_if(areas.begin(), areas.end(), [&](const nlohmann::json& a) { return a.value("name", std::string()) == config->AreaId; });
        if (area == areas.end()) continue;  // the level checks report an unknown area
        // The colours depend on the level config as well as the area, so this runs per level: an
        // area shared by two levels is checked once for each.
        auto level = LevelPaletteOf(config->LevelId, *area, *config, content.mixing, content.palette, content.environments);
        for (auto& error : FindPaletteErrors(level, content.palette)) errors.push_back(std::move(error));
    }
    return errors;
}

std::vector<std::string> FindShippedGameContentErrors(const Levels::LevelConfigList& configs,
                                                      const std::vector<nlohmann::json>& areas, Platform::Resources& resources) {
    auto palette = Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings");
    auto mixing = Platform::LoadSettingsAsset<MixingSettings>(resources, "Settings/MixingSettings");
    auto rotation = Platform::LoadSettingsAsset<ChartRotationSettings>(resources, "Settings/ChartRotationSettings");
    auto environments = Platform::LoadSettingsAsset<LevelsEnvironmentSettings>(resources, "Settings/LevelsEnvironmentSettings");
    auto divisions = Platform::LoadSettingsAsset<DivisionSettings>(resources, "Settings/DivisionSettings");
    // The first four settings are dereferenced and so required, while divisions goes in as a
    // pointer that the check accepts as null. The locals own the assets and live until the check
    // has returned.
    return FindGameContentErrors(configs, areas, {*palette, *mixing, *rotation, *environments, divisions.get()});
}

}  // namespace Orvane::Splotter
