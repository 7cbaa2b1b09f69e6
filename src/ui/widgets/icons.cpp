/*
 * Reads the default icon set, with an empty path when "nullIcon" is absent, and looks up its
 * picture.
 */
#include "ui/widgets/icons.h"

#include <nlohmann/json.hpp>

namespace Orvane::Ui {

void from_json(const nlohmann::json& j, DefaultIcons& icons) { icons.nullIcon = j.value("nullIcon", std::string()); }

const std::string* Icons::NullImage() const {
    auto defaults = Get<DefaultIcons>();
    // Points into the set held by the registry, so do not keep it across a new registration of
    // that set.
    return defaults ? &defaults->nullIcon : nullptr;
}

}  // namespace Orvane::Ui
