#pragma once
// The player's progress: the current level number (the one saved value) and the level built for it.

#include <optional>

#include "level/configs/level_configs.h"

namespace Orvane::Levels {

class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    virtual int CurrentLevelNumber() const = 0;
    virtual const std::optional<Level>& CurrentLevel() const = 0;  // empty until the save is applied
    virtual void MoveToNext() = 0;
    virtual void MoveTo(int levelNumber) = 0;
    virtual Level GetLevelByNumber(int levelNumber) = 0;  // builds without changing anything
};

}  // namespace Orvane::Levels
