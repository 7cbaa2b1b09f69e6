#pragma once
// The weapon in the level loop: taps fire it between a level's start and its end; the start loads
// it and waits for the balls to pop in; every level-ending stops its queue's animations.

#include "core/core.h"
#include "game/level_view/level_view.h"
#include "input/input.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter {

class Weapon;

// The current level's weapon, or none (no level view, or one that loaded no weapon).
Weapon* CurrentWeapon(const ILevelViewProvider& views);

// Armed on LevelStarted, disarmed on any level-ending signal; each tap in between calls Shoot()
// (where the tap landed does not matter).
class PlayerAttackController final {
public:
    PlayerAttackController(Platform::SignalBus& bus, Orvane::Input::IInputProvider& input, ILevelViewProvider& views);

    bool Armed() const { return tap.IsConnected(); }

private:
    void OnTap();

    Orvane::Input::IInputProvider& inputProvider;
    ILevelViewProvider& levelViewProvider;
    Platform::Connection tap;
    Platform::Connection started, ending;
};

// Loads the current level's weapon and holds its sequence until the balls have popped in.
class StartLevelCommand final : public Corvid::Command {
public:
    explicit StartLevelCommand(ILevelViewProvider& views) : views(views) {}

protected:
    Platform::Task<> Execute() override;

private:
    ILevelViewProvider& views;
};

// On every level ending: the weapon's queue animations stop where they are; the balls stay until
// the next level's preparation returns them.
class DespawnPoolsElements final : public Corvid::Command {
public:
    explicit DespawnPoolsElements(ILevelViewProvider& views) : views(views) {}

protected:
    Platform::Task<> Execute() override;

private:
    ILevelViewProvider& views;
};

}  // namespace Orvane::Splotter
