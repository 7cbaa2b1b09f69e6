/*
 * Decides which area ids may become part of a resource path, and finds the object behind a
 * parent's current area.
 */
#include "level/loading/area.h"

#include "level/loading/level_parent.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane::Levels {

bool IsAcceptableAreaId(const std::string& areaId) {
    if (areaId.empty()) return false;
    // Neither "/" nor "." passes, so "Area_3" is accepted while "../Area_3" is refused and cannot
    // lead out of the areas folder.
    bool plain = std::all_of(areaId.begin(), areaId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    return plain && areaId != "Splash" && areaId != "Loader" && areaId != "Game";
}

void ThrowAreaNotFound(const std::string& areaId) {
    throw std::invalid_argument("Area with id " + areaId + " wasn't found");
}

Platform::GameObject* AreaObjectOf(const ILevelParent& parent) {
    auto* area = parent.CurrentArea();
    return area ? &area->Owner() : nullptr;
}

}  // namespace Orvane::Levels
