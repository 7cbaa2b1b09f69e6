#pragma once
// What a hit struck and why a level was lost, told to whatever explains it to the player (the
// miss text, the flash, the sound, the failed window) and to the playtest's count of losses.
//
//   BulletsCollisionsHandler -> SectorStruck (before the target acts, so before LevelFailing)
//   miss / dead end / out of balls -> ILevelLossReason (cleared on LevelStarted)

#include <glm/vec3.hpp>

#include <optional>
#include <string>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

// A ball met a sector: fired once per resolved hit, before the target acts on it.
struct SectorStruck {
    HitResult result = HitResult::Fail;
    std::string BulletColor;  // the ball's colour id
    std::string SectorColor;  // the struck sector's colour id before the hit
    std::string NewColor;     // the sector's colour after a mix, paint-over or discolour; empty otherwise
    glm::vec3 Point{0.0f};    // where the ball touched the sector (world)
    int SectorIndex = -1;     // the struck sector's index in the disc's chart elements
};

enum class LossCause : int {
    WrongColour = 0,  // a ball met a sector it neither matches nor mixes with
    DeadEnd = 1,      // no sequence of the balls that can still come can win
    OutOfBalls = 2,   // the last ball is gone with sectors left
};

struct LevelLoss {
    LossCause cause = LossCause::WrongColour;
    std::string BulletColor;  // WrongColour: the ball's colour
    std::string SectorColor;  // WrongColour: the struck sector's; DeadEnd: the colour nothing can clear
};

// Why the current level was lost; none while it is played or after a win.
class ILevelLossReason {
public:
    virtual ~ILevelLossReason() = default;
    virtual const std::optional<LevelLoss>& Loss() const = 0;
};

}  // namespace Orvane::Splotter
