#pragma once
// The one object in the game scene that puts a level's area in place.

#include "level/level.h"
#include "level/loading/area.h"
#include "platform/async.h"

namespace Orvane::Levels {

class ILevelParent {
public:
    virtual ~ILevelParent() = default;
    virtual Area* CurrentArea() const = 0;  // the area instance in place, or none
    virtual Platform::Task<> PreloadLevel(const Level& level) = 0;
    virtual Platform::Task<> SetLevel(const Level& level) = 0;
    virtual Platform::Task<> TryCleanUp() = 0;
};

}  // namespace Orvane::Levels
