#pragma once
// The saved "no advertisements" flag. Nothing in this game sets it; a save that has it refuses
// interstitials and banners (rewarded advertisements are the player's choice and stay).

#include "ads/ad_interfaces.h"
#include "saves/saves.h"

namespace Corvid::Advertising {

struct AdDisableSaveData final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "Ads";
    static constexpr const char* FormerSaveName = "AdDisableSaveData";  // what earlier builds wrote
    bool ShouldDisable = false;
};
CORVID_SAVE_FIELDS(AdDisableSaveData, ShouldDisable)

class AdDisabler final : public IAdDisabler, public Corvid::Saves::SaveableComponent<AdDisableSaveData> {
public:
    explicit AdDisabler(Corvid::Saves::SaveableDependencies& saves) : SaveableComponent(saves) {}

    bool ShouldDisableAds() const override { return shouldDisableAds; }

    AdDisableSaveData Serialize() override {
        AdDisableSaveData save;
        save.ShouldDisable = shouldDisableAds;
        return save;
    }
    void Deserialize(const AdDisableSaveData& save, Corvid::Saves::SaveTime) override { shouldDisableAds = save.ShouldDisable; }

private:
    bool shouldDisableAds = false;
};

}  // namespace Corvid::Advertising
