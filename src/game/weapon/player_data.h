#pragma once
// The player's saved choices: which weapon the levels load.

#include <string>

#include "game/config/splotter_config.h"
#include "game/settings/gameplay_settings.h"
#include "platform/log.h"
#include "platform/util.h"
#include "saves/saves.h"

namespace Orvane::Splotter {

class IPlayerData {
public:
    virtual ~IPlayerData() = default;
    virtual const std::string& WeaponId() const = 0;
    virtual void SavePlayerWeaponId(const std::string& weaponId) = 0;
};

struct PlayerDataSave final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "PlayerData";
    static constexpr const char* FormerSaveName = "PlayerDataSave";  // what earlier builds wrote
    std::string WeaponId = SplotterConstants::DefaultWeaponId;
};
CORVID_SAVE_FIELDS(PlayerDataSave, WeaponId)

// A saved weapon id that names no authored weapon plays the default weapon (one logged error) and
// is written back as it was, so a build that knows the weapon finds it again.
class PlayerDataComponent final : public IPlayerData, public Corvid::Saves::SaveableComponent<PlayerDataSave> {
public:
    PlayerDataComponent(Corvid::Saves::SaveableDependencies& saves, const WeaponsSettings& weapons)
        : SaveableComponent(saves), weapons(weapons) {}

    const std::string& WeaponId() const override { return weaponId; }
    void SavePlayerWeaponId(const std::string& id) override {
        savedWeaponId = id;
        weaponId = Playable(id);
        ScheduleSave();
    }

    PlayerDataSave PrepareInitialSave() override { return PlayerDataSave{}; }
    PlayerDataSave Serialize() override {
        PlayerDataSave save;
        save.WeaponId = savedWeaponId;
        return save;
    }
    void Deserialize(const PlayerDataSave& save, Corvid::Saves::SaveTime) override {
        savedWeaponId = save.WeaponId;
        weaponId = Playable(save.WeaponId);
    }

private:
    std::string Playable(const std::string& id) const {
        for (const auto& weapon : weapons.Weapons)
            if (weapon.Id == id) return id;
        Platform::Log::Error("Saved weapon id \"" + Platform::Excerpt(id, 32) + "\" names no weapon; " +
                             SplotterConstants::DefaultWeaponId + " plays");
        return SplotterConstants::DefaultWeaponId;
    }

    const WeaponsSettings& weapons;
    std::string weaponId = SplotterConstants::DefaultWeaponId;       // the one the levels load
    std::string savedWeaponId = SplotterConstants::DefaultWeaponId;  // the one the save keeps
};

}  // namespace Orvane::Splotter
