/*
 * Fills a fresh record before replacing the pointer, so a parse error leaves the target as it was.
 */
#include "level/configs/level_config.h"

namespace Orvane::Levels {

void from_json(const nlohmann::json& j, std::shared_ptr<LevelConfig>& config) {
    auto parsed = std::make_shared<LevelConfig>();
    j.get_to(*parsed);
    config = std::move(parsed);
}

}  // namespace Orvane::Levels
