/*
 * Checks the shipped levels and writes one report. CheckShippedLevels parses the two texts, builds
 * each area document in a scratch scene and runs the optional content checks, collecting failures
 * in a list instead of stopping. ShippedLevelsReport then joins the validator's findings, the list
 * of level numbers, the order errors and the collected failures.
 */
#include "level/loading/shipped_levels.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "level/loading/area_templates.h"
#include "level/loading/levels_validator.h"

namespace Orvane::Levels {

std::vector<std::string> FindOrderErrors(const LevelsOrder& order, const LevelConfigList& configs) {
    std::vector<std::string> errors;
    const int mainCount = static_cast<int>(order.MainLevelsOrder.size());
    if (mainCount == 0) errors.push_back("LevelsOrder.MainLevelsOrder is empty");
    // Start numbers are 1-based positions in the main order, and only the one in use is checked.
    // With cycling on, random off and 10 main levels, 1 to 10 pass while 0 and 11 are errors. An
    // empty main list has no valid range, so it is reported only as empty.
    if (mainCount > 0 && order.CyclingEnabled && !order.RandomEnabled &&
        (order.CyclingStartNumber < 1 || order.CyclingStartNumber > mainCount))
        errors.push_back("LevelsOrder.CyclingStartNumber " + std::to_string(order.CyclingStartNumber) + " is outside 1.." +
                         std::to_string(mainCount));
    if (mainCount > 0 && order.CyclingEnabled && order.RandomEnabled &&
        (order.RandomStartNumber < 1 || order.RandomStartNumber > mainCount))
        errors.push_back("LevelsOrder.RandomStartNumber " + std::to_string(order.RandomStartNumber) + " is outside 1.." +
                         std::to_string(mainCount));
    std::set<std::string> ids;
    for (auto& config : configs)
        if (config) ids.insert(config->LevelId);
    // An id listed twice without a config is reported twice, once for each place in the orders.
    for (const auto* list : {&order.TutorialLevelsOrder, &order.MainLevelsOrder})
        for (auto& id : *list)
            if (!ids.contains(id)) errors.push_back("Cannot find config for " + id);
    for (auto& config : configs)
        if (config && !IsAcceptableAreaId(config->AreaId))
            errors.push_back("Level config " + config->LevelId + " names the area \"" + config->AreaId +
                             "\", which is not a plain area id");
    return errors;
}

std::string ShippedLevelsReport(const LevelConfigList& configs, const LevelsOrder& order, IAreaTemplateSource& areas,
                                const std::vector<std::string>& buildErrors) {
    auto report = PrefabLevelsValidator(areas).Validate(configs);
    // The order as a player meets it: which config and area each level number plays.
    std::map<std::string, const LevelConfig*> byId;
    // Holds borrowed pointers, which stay valid because configs outlives the map. Of two configs
    // with the same id, the later one is listed.
    for (auto& config : configs)
        if (config) byId[config->LevelId] = config.get();
    // Counts on across both lists: after two tutorial levels the first main level is printed as
    // Level 3.
    int number = 0;
    for (const auto* list : {&order.TutorialLevelsOrder, &order.MainLevelsOrder})
        for (auto& id : *list) {
            auto found = byId.find(id);
            report += "Level " + std::to_string(++number) + ": " + id +
                      (found != byId.end() ? " on " + found->second->AreaId : std::string(" (no config)")) + "\n";
        }
    // The mark in these lines is the one LevelReportHasErrors searches for; with other wording the
    // errors would be printed but not counted.
    for (auto& error : FindOrderErrors(order, configs)) report += " <color=red>Error</color> " + error + "\n";
    for (auto& error : buildErrors) report += " <color=red>Error</color> " + error + "\n";
    return report;
}

std::string CheckShippedLevels(const std::string& levelsOrderText, const std::string& levelConfigsText,
                               const Platform::TemplateBuilder& templates, Platform::Resources& resources,
                               const ContentChecks& contentChecks) {
    std::vector<std::string> errors;
    LevelsOrder order;
    LevelConfigList configs;
    // Each text has its own try, so a broken order does not keep the configs from being checked,
    // and the reverse.
    try {
        nlohmann::json::parse(levelsOrderText).get_to(order);
    } catch (const std::exception& e) {
        errors.push_back(std::string("levels_order does not parse: ") + e.what());
    }
    try {
        nlohmann::json::parse(levelConfigsText).get_to(configs);
    } catch (const std::exception& e) {
        errors.push_back(std::string("level_ configs do not parse: ") + e.what());
    }

    std::vector<nlohmann::json> documents;
    Platform::Scene scratch("AreaCheck");
    for (auto& name : resources.List(AreasDirectory)) {
        const std::string path = std::string(AreasDirectory) + "/" + name;
        try {
            auto document = templates.Load(path);
            // Stored before the build is tried, so a document that loads but cannot be
            // instantiated still reaches the content checks.
            documents.push_back(document);
            if (!ResourceAreaTemplates::AreaIdOf(document)) errors.push_back("Area prefab " + path + " has no Area component");
            // The result is not needed: building the tree is the test, and an exception becomes an
            // error for this path while the loop goes on.
            templates.Instantiate(document, scratch);
        } catch (const std::exception& e) {
            errors.push_back("Area prefab " + path + " cannot be built: " + e.what());
        }
    }
    // Clears the trial objects of all areas together, before the content checks, which get only
    // the configs and documents.
    scratch.DestroyAll();
    if (contentChecks) {
        try {
            auto found = contentChecks(configs, documents);
            errors.insert(errors.end(), found.begin(), found.end());
        } catch (const std::exception& e) {
            errors.push_back(std::string("Content checks failed: ") + e.what());
        }
    }

    // Reads the folder again for the ids. Documents that do not parse are skipped there without a
    // word.
    ResourceAreaTemplates areas(templates, resources);
    return ShippedLevelsReport(configs, order, areas, errors);
}

}  // namespace Orvane::Levels
