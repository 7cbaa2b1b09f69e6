#pragma once
// The steps of the level loop that the game supplies: the level framework's flow table names them
// where they happen, and the game's installer binds what each one is (SupplyCommand). Below the game,
// the framework cannot name its cameras, its weapon, its target or its score.

#include "core/core.h"

namespace Orvane::Levels::Steps {

struct PrepareLevelViewCommand : Corvid::SuppliedCommand {};  // the area's level view loads the level
struct SwitchToHomeCamera : Corvid::SuppliedCommand {};
struct SwitchToGameCamera : Corvid::SuppliedCommand {};
struct SwitchToEndCamera : Corvid::SuppliedCommand {};
struct TryShowMixingTutorial : Corvid::SuppliedCommand {};  // holds while a colour-mix tutorial is open
struct StartLevelCommand : Corvid::SuppliedCommand {};     // holds until the weapon's reset has finished
struct StopTargetCommand : Corvid::SuppliedCommand {};
struct ResetScoreCommand : Corvid::SuppliedCommand {};
struct DespawnPoolsElements : Corvid::SuppliedCommand {};  // the weapon's ammunition cleared

}  // namespace Orvane::Levels::Steps
