#pragma once
// What a struck sector looks and sounds like to the player. A discolour (a destroy on a level won by
// whitening, or a ball that turns whatever it hits white) reads differently from a mix, though the
// rules call both a repaint or a destroy; the rest follow the hit's result.

#include <nlohmann/json.hpp>

#include "configs/configs.h"
#include "game/hits/hit_report.h"

namespace Orvane::Splotter {

enum class StrikeKind : int { Destroy = 0, Divide = 1, Mix = 2, Push = 3, Fail = 4, Discolour = 5 };
CORVID_CONFIG_ENUM(StrikeKind, {StrikeKind::Destroy, "Destroy"}, {StrikeKind::Divide, "Divide"}, {StrikeKind::Mix, "Mix"},
                   {StrikeKind::Push, "Push"}, {StrikeKind::Fail, "Fail"}, {StrikeKind::Discolour, "Discolour"})

StrikeKind StrikeKindOf(const SectorStruck& struck);

}  // namespace Orvane::Splotter
