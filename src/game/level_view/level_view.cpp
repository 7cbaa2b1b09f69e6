#include "game/level_view/level_view.h"

#include "configs/configs.h"

namespace Orvane::Splotter {

void from_json(const nlohmann::json& j, HitElement& element) {
    Corvid::Configs::ReadMember(j, "value", element.value);
    Corvid::Configs::ReadMember(j, "color", element.color);
    Corvid::Configs::ReadMember(j, "isShifted", element.isShifted);
}

}  // namespace Orvane::Splotter
