/*
 * Keeps the player's chosen weapon id in memory and copies it to and from a save record.
 * SavePlayerWeaponId changes the id and then schedules a save, so Serialize finds the new value
 * whenever it runs. The field starts at the default weapon, which gives readers a usable id even
 * before Deserialize has run.
 */
#pragma once
// The player's saved choices: which weapon the levels load.

#include <string>

#include "game/config/splotter_config.h"
#include "saves/saves.h"

namespace Orvane::Splotter {

class IPlayerData {
public:
    virtual ~IPlayerData() = default;
    virtual const std::string& WeaponId() const = 0;
    virtual void SavePlayerWeaponId(const std::string& weaponId) = 0;
};

struct PlayerDataSave final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "PlayerDataSave";
    std::string WeaponId = SplotterConstants::DefaultWeaponId;
};
CORVID_SAVE_FIELDS(PlayerDataSave, WeaponId)

class PlayerDataComponent final : public IPlayerData, public Corvid::Saves::SaveableComponent<PlayerDataSave> {
public:
    explicit PlayerDataComponent(Corvid::Saves::SaveableDependencies& saves) : SaveableComponent(saves) {}

    // This refers to the live field, not a copy, so a held reference sees the next
    // SavePlayerWeaponId or Deserialize.
    const std::string& WeaponId() const override { return weaponId; }
    void SavePlayerWeaponId(const std::string& id) override {
        weaponId = id;
        ScheduleSave();
    }

    PlayerDataSave PrepareInitialSave() override { return PlayerDataSave{}; }
    PlayerDataSave Serialize() override {
        PlayerDataSave save;
        save.WeaponId = weaponId;
        return save;
    }
    void Deserialize(const PlayerDataSave& save, Corvid::Saves::SaveTime) override { weaponId = save.WeaponId; }

private:
    std::string weaponId = SplotterConstants::DefaultWeaponId;
};

}  // namespace Orvane::Splotter
