#pragma once
// Checks the level configs against the shipped area templates: every config needs exactly one area
// with its AreaId, and an area nobody uses is worth a warning.

#include "level/configs/level_configs.h"
#include "level/loading/area.h"

namespace Orvane::Levels {

class PrefabLevelsValidator final : public ILevelsValidator {
public:
    explicit PrefabLevelsValidator(IAreaTemplateSource& areas) : areas(areas) {}
    std::string Validate(const LevelConfigList& configs) override;
    std::vector<std::string> KnownAreaIds() override { return areas.ShippedAreaIds(); }

    // The report for a given list of area ids.
    static std::string Report(const LevelConfigList& configs, const std::vector<std::string>& areaIds);
    static bool HasErrors(const std::string& report);

private:
    IAreaTemplateSource& areas;
};

}  // namespace Orvane::Levels
