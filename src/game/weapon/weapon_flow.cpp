/*
 * Connects the level's weapon to the level's signals, the player's taps and the level commands.
 * Each path asks CurrentWeapon at the moment it runs and does nothing when there is none, so no
 * weapon pointer is kept from one level to the next.
 */
#include "game/weapon/weapon_flow.h"

#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

Weapon* CurrentWeapon(const ILevelViewProvider& views) {
    auto* view = views.Level();
    return view ? view->LevelWeaponData.Weapon : nullptr;
}

PlayerAttackController::PlayerAttackController(Platform::SignalBus& bus, Orvane::Input::IInputProvider& input,
                                               ILevelViewProvider& views)
    : inputProvider(input), levelViewProvider(views) {
    started = bus.Subscribe<Levels::LevelStarted>([this] {
        tap = inputProvider.OnTap().Subscribe([this](glm::vec2) { OnTap(); });
    });
    ending = bus.Subscribe<Levels::ILevelEnding>([this] { tap.Disconnect(); });
}

void PlayerAttackController::OnTap() {
    if (auto* weapon = CurrentWeapon(levelViewProvider)) weapon->Shoot();
}

Platform::Task<> StartLevelCommand::Execute() {
    auto* weapon = CurrentWeapon(views);
    // With no weapon there would be no callback to complete the task, so the command ends at once.
    if (!weapon) co_return;
    Platform::CompletionSource<> loaded;  // the weapon's callback holds the source, not the command
    // The lambda is mutable because TrySetResult is called on its own captured copy of the source.
    weapon->ResetWeapon([loaded]() mutable { loaded.TrySetResult(); });
    co_await loaded.Task();
}

Platform::Task<> DespawnPoolsElements::Execute() {
    if (auto* weapon = CurrentWeapon(views)) weapon->ClearAmmo();
    co_return;
}

}  // namespace Orvane::Splotter
