#pragma once
// The level loop's own step between a win and its result: the next level becomes the current one
// (and its number is saved) before anything shows the result.

#include "core/core.h"
#include "level/configs/level_provider.h"

namespace Orvane::Levels {

class MoveToNextLevelCommand final : public Corvid::Command {
public:
    explicit MoveToNextLevelCommand(ILevelProvider& levels) : levels(levels) {}

protected:
    Platform::Task<> Execute() override {
        levels.MoveToNext();
        return Platform::Task<>::Completed();
    }

private:
    ILevelProvider& levels;
};

}  // namespace Orvane::Levels
