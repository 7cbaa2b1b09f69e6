/*
 * Finds the view of the level area in place and readies it for play. PrepareLevelViewCommand has
 * the provider search first and then calls LoadLevel on what it found. LoadLevel works through the
 * pointers Inject stored, so injection has to come before it.
 */
#include "game/level_view/level_view.h"

#include <stdexcept>

#include "game/weapon/bullets.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon_loader.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace Orvane::Splotter {

void LevelView::Inject(LevelsEnvironmentSettings& environments, BulletsSpawner& bullets, EffectsSpawner& effects,
                       ErasedSectorsSpawner& erasedSectors, BulletsIndicatorsSpawner& indicators, IBulletsColorProvider& colors) {
    levelsEnvironmentSettings = &environments;
    bulletsSpawner = &bullets;
    effectsSpawner = &effects;
    erasedSectorsSpawner = &erasedSectors;
    bulletsIndicatorsSpawner = &indicators;
    bulletsColorProvider = &colors;
}

const EnvironmentData& FindEnvironment(const LevelsEnvironmentSettings& environments, const std::string& id) {
    for (const auto& entry : environments.settings)
        if (entry.Id == id) return entry;
    throw std::invalid_argument("LevelsEnvironmentSettings has no environment with id " + id);
}

void LevelView::LoadLevel() {
    // Looked up before anything changes: an unknown id throws with the sky and the pools still as
    // they were.
    const auto& environment = FindEnvironment(*levelsEnvironmentSettings, environmentSettingsId);
    if (auto* scene = Owner().OwnerScene(); scene && environment.SkyboxMaterial) {
        const auto& sky = environment.SkyboxMaterial->Properties();
        for (auto* settings : scene->FindComponents<Platform::RenderSettings>()) {
            // A colour the material does not have leaves the scene's own value in place.
            if (sky.HasColor("_SkyTop")) settings->skyTop = sky.GetColor("_SkyTop");
            if (sky.HasColor("_SkyBottom")) settings->skyBottom = sky.GetColor("_SkyBottom");
        }
    }
    bulletsSpawner->Clear();
    effectsSpawner->Clear();
    erasedSectorsSpawner->Clear();
    bulletsIndicatorsSpawner->Clear();
    bulletsColorProvider->Setup();
    // Without a loader, LevelWeaponData keeps the value it had.
    if (weaponLoader) LevelWeaponData = weaponLoader->LoadWeapon();
}

void LevelViewProvider::FindLevelView() {
    // Cleared first, so a search that finds no area does not leave a pointer to the last level's
    // view.
    level = nullptr;
    if (!parents.HasInstance()) return;
    if (auto* area = Levels::AreaObjectOf(parents.Instance())) level = area->GetComponent<LevelView>();
}

Platform::Task<> PrepareLevelViewCommand::Execute() {
    views.FindLevelView();
    // An area without a LevelView is no error: the command then finishes with nothing prepared.
    if (auto* view = views.Level()) view->LoadLevel();
    co_return;
}

}  // namespace Orvane::Splotter
