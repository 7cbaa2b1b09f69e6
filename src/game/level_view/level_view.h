#pragma once
// What an area template authors for its level: the target's sectors with their colours and the
// balls the weapon fires, in order. The gameplay that plays them builds on these records.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace Orvane::Splotter {

struct HitElement {
    float value = 1.0f;     // the sector's logical size
    std::string color;      // colour id
    bool isShifted = false; // sticks out of the disc: a hit pushes it back
};

// The target on the area's "Target" object.
class PieTarget final : public Platform::Component {
public:
    float minChartElementValue = 0.0f;  // value new sectors grow from
    std::vector<HitElement> elements;   // the sectors at level start, around the disc in order
};

// On the area's root, next to the Area.
class LevelView final : public Platform::Component {
public:
    std::vector<std::string> BallColors;  // colour ids, in firing order
    std::string environmentSettingsId;    // LevelsEnvironmentSettings entry
    PieTarget* HitTarget = nullptr;
};

void from_json(const nlohmann::json& j, HitElement& element);

}  // namespace Orvane::Splotter
