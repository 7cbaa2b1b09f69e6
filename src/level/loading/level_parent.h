#pragma once
// The one object in the game scene that puts a level's area in place.

#include "level/level.h"

namespace Platform {
class GameObject;
template <class T>
class Task;
}  // namespace Platform

namespace Orvane::Levels {

class Area;  // the root component of a level's area (area.h)

class ILevelParent {
public:
    virtual ~ILevelParent() = default;
    virtual Area* CurrentArea() const = 0;  // the area instance in place, or none
    virtual Platform::Task<void> PreloadLevel(const Level& level) = 0;
    virtual Platform::Task<void> SetLevel(const Level& level) = 0;
    virtual Platform::Task<void> TryCleanUp() = 0;
};

// The root object of the area `parent` has in place, or none.
Platform::GameObject* AreaObjectOf(const ILevelParent& parent);

}  // namespace Orvane::Levels
