/*
 * Matches level configs to area ids in a text report, then finds the verdict by searching that
 * text.
 */
#include "level/loading/levels_validator.h"

#include "level/loading/level_check.h"

#include <fmt/format.h>

namespace Orvane::Levels {

namespace {
// Both written into reports and searched for by HasErrors. The shipped levels report spells out
// the same text for its own errors, so a change here, even to the spaces, must be made there too.
constexpr const char* ErrorMark = " <color=red>Error</color> ";
}

std::string PrefabLevelsValidator::Validate(const LevelConfigList& configs) { return Report(configs, areas.ShippedAreaIds()); }

std::string PrefabLevelsValidator::Report(const LevelConfigList& configs, const std::vector<std::string>& areaIds) {
    std::string report = "<color=yellow>Level configs to areas prefabs matching verification:</color>\n";
    report += fmt::format("Amount of area prefabs loaded: {0};\n", areaIds.size());
    report += fmt::format("Amount of levels loaded: {0}\n", configs.size());
    // Kept by index and not by id, so templates that share an id are each marked as used.
    std::vector<bool> used(areaIds.size(), false);
    for (const auto& config : configs) {
        // An empty entry is skipped here but still counts in the amount of levels above.
        if (!config) continue;
        int matches = 0;
        for (size_t i = 0; i < areaIds.size(); ++i) {
            if (areaIds[i] != config->AreaId) continue;
            used[i] = true;
            // The first match is silent and each further one adds a line: for a config on A, the
            // ids A, B, A give one error and three As give two.
            if (++matches > 1)
                report += std::string(ErrorMark) + "Level config with id: <color=red>" + config->LevelId +
                          "</color> has multiple areas id matching!\n";
        }
        if (matches == 0)
            report += std::string(ErrorMark) + "Level config with id: <color=red>" + config->LevelId +
                      "</color> hasn't matching areas prefab with id <color=red>" + config->AreaId + "</color>!\n";
    }
    for (size_t i = 0; i < areaIds.size(); ++i)
        if (!used[i])
            report += " <color=yellow>Warning</color> Area prefab with id <color=yellow>" + areaIds[i] +
                      "</color> wasn't used in current levels list.\n";
    return report;
}

bool PrefabLevelsValidator::HasErrors(const std::string& report) { return report.find(ErrorMark) != std::string::npos; }

bool LevelReportHasErrors(const std::string& report) { return PrefabLevelsValidator::HasErrors(report); }

}  // namespace Orvane::Levels
