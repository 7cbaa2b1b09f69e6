#pragma once
// The steps of the level loop that the game supplies: the level framework's flow table names them
// where they happen (`Supplied<Step>`), and the game's installer binds what each one is
// (SupplyCommand). Below the game, the framework cannot name its cameras, its weapon, its target or
// its score. A step is a plain tag, so this header needs nothing of core.

namespace Orvane::Levels::Steps {

struct PrepareLevelViewCommand {};  // the area's level view loads the level
struct SwitchToHomeCamera {};
struct SwitchToGameCamera {};
struct SwitchToEndCamera {};
struct TryShowMixingTutorial {};  // holds while a colour-mix tutorial is open
struct StartLevelCommand {};      // holds until the weapon's reset has finished
struct StopTargetCommand {};
struct ResetScoreCommand {};
struct DespawnPoolsElements {};   // the weapon's ammunition cleared

}  // namespace Orvane::Levels::Steps
