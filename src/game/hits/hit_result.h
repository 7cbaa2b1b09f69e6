#pragma once
// What a ball does to the sector it strikes: the rule book's answer, named in the score config and
// in every report of a hit. Its JSON mapping (by name) is written out in config/splotter_config.cpp.

#include <nlohmann/json_fwd.hpp>

#include <utility>
#include <vector>

namespace Orvane::Splotter {

enum class HitResult : int { Destroy = 0, Divide = 1, Mix = 2, Push = 3, Fail = 4 };
const std::vector<std::pair<HitResult, const char*>>& CorvidEnumNames(HitResult*);  // by name in JSON
void from_json(const nlohmann::json& j, HitResult& value);
void to_json(nlohmann::json& j, const HitResult& value);

}  // namespace Orvane::Splotter
