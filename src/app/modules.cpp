/*
 * Two tables describe the program to whoever assembles it: the config record types with their
 * keys, and the installers of its modules. The installer list is one static object handed out by
 * reference, and its configs entry is a lambda that calls ProgramConfigRecords, so the records
 * reach the program through the module list. Entries take three forms: a bare type, a lambda where
 * the constructor needs an argument, and a ready-made function such as LevelBasedModule.
 */
#include "app/modules.h"

#include "ads/ads.h"
#include "analytics/analytics.h"
#include "configs/configs.h"
#include "core/core.h"
#include "flow/flow.h"
#include "debug/debug_panel.h"
#include "game/splotter.h"
#include "input/input.h"
#include "level/levels.h"
#include "localization/localization.h"
#include "notifications/notifications.h"
#include "saves/saves.h"
#include "sound/sound.h"
#include "ui/ui.h"
#include "wallet/wallet.h"

namespace Splotter {

// The program's config records: each property, its config key and whether it joins several keys.
Corvid::Configs::AutoConfigurables ProgramConfigRecords() {
    using Corvid::Configs::ConfigPropertyTable;
    using Orvane::Levels::LevelBasedConfigs;
    using Orvane::Splotter::SplotterConfig;
    // Member pointers tie a key to a property, so renaming a property leaves its key in the config
    // documents as it was. The three records at the end of the chain are added without a table, so
    // their keys are not set here.
    return Corvid::Configs::AutoConfigurables().Add<LevelBasedConfigs>([](ConfigPropertyTable<LevelBasedConfigs>& t) {
        t.Json("LevelsOrder",   &LevelBasedConfigs::LevelsOrder,   {.key = "levels_order"});
        t.Json("LevelSettings", &LevelBasedConfigs::LevelSettings, {.key = "levels_settings"});
        // The one entry with multi set. The keys levels_order and levels_settings do not begin
        // with level_, since their sixth character is an s and not an underscore.
        t.Json("LevelConfigs",  &LevelBasedConfigs::LevelConfigs,  {.key = "level_", .multi = true});
        t.Json("ReviveConfig",  &LevelBasedConfigs::ReviveConfig,  {.key = "revive_config"});
    }).Add<SplotterConfig>([](ConfigPropertyTable<SplotterConfig>& t) {
        t.Json("FeatureConfig",  &SplotterConfig::FeatureConfig,  {.key = "features"});
        t.Json("ScoreConfig",    &SplotterConfig::ScoreConfig,    {.key = "score"});
        t.Json("TutorialConfig", &SplotterConfig::TutorialConfig, {.key = "tutorial"});
        t.Json("LevelTutorials", &SplotterConfig::LevelTutorials, {.key = "tutorials_levels"});
    }).Add<Corvid::Wallet::WalletConfig>().Add<Corvid::Advertising::Interstitials::Configs::InterstitialConfig>()
        .Add<Orvane::Splotter::Notifications::NotificationsConfig>();
}

const Corvid::AutoInstalledModules& ProgramModules() {
    // Built on the first call and kept until the process ends, so callers may hold the reference.
    // Programs booted in the same process share this one list.
    static const Corvid::AutoInstalledModules modules = Corvid::AutoInstalledModules()
        .Add<Corvid::CoreInstaller>()
        .Add([] { return std::make_unique<Corvid::Configs::ConfigsModuleInstaller>(ProgramConfigRecords()); })
        .Add<Corvid::Analytics::AnalyticsInstaller>()
        .Add<Corvid::UtilsInstaller>()
        .Add<Corvid::Saves::SavesInstaller>()
        .Add<Corvid::Flow::GameFlowInstaller>()
        .Add<Corvid::Ui::UiInstaller>()
        .Add<Corvid::Localization::LocalizationInstaller>()
        .Add([] {  // over the game's asset, which adds the game's own clips
            // A lambda rather than Add<SoundModule>, because the constructor has to be given the
            // game's settings binding.
            return std::make_unique<Corvid::Sounds::SoundModule>(Orvane::Splotter::SplotterSoundSettingsBinding());
        })
        .Add<Corvid::Wallet::WalletInstaller>()  // the game registers no currency
        .Add<Corvid::Advertising::AdvertisingInstaller>()
        .Add<Orvane::Input::InputInstaller>()
        .Add(Orvane::Levels::LevelBasedModule)
        .Add<Corvid::Advertising::ApplovinMax::ApplovinMaxAdsInstaller>()  // mobile platforms: the mediation stand-in
        .Add<Corvid::DebugPanel::DebugPanelInstaller>()
        .Add<Corvid::DebugPanel::DebugInstaller>()  // development builds only
        .Add<Corvid::DebugPanel::LevelBasedDebugInstaller>()
        .Add<Corvid::Analytics::AppMetricaAnalyticsInstaller>()
        .Add<Corvid::Analytics::AppsFlyerAnalyticsInstaller>()
        .Add<Corvid::Analytics::AnalyticsFacebookPlatformInstaller>()
        .Add<Corvid::Analytics::FirebaseAnalyticsInstaller>()
        .Add<Corvid::Analytics::DebugLogAnalyticsInstaller>()
        .Add<Corvid::Notifications::AndroidNotificationsInstaller>()  // the game binds no flow to its set-up command
        .Add<Corvid::Advertising::Fake::FakeAdInstaller>()  // debug builds, when no network is bound
        .Add(Orvane::Game::Analytics::GameAnalyticsModule)
        .Add(Orvane::Splotter::SplotterModule)
        .Add<Corvid::Advertising::NoAdProviderInstaller>();  // when neither is
    return modules;
}

}  // namespace Splotter
