#include "game/level_view/level_view.h"

#include "level/tools/json_fields.h"

namespace Orvane::Splotter {

void from_json(const nlohmann::json& j, HitElement& element) {
    Json::Read(j, "value", element.value);
    Json::Read(j, "color", element.color);
    Json::Read(j, "isShifted", element.isShifted);
}

}  // namespace Orvane::Splotter
