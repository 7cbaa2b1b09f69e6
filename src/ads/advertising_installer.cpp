/*
 * Wires the advertising modules into the container and registers the components of the fake ads.
 * The main installer binds the advertiser and its helpers but no IAdProvider, which Advertiser
 * takes in its constructor, so one of the other three installers has to supply it. The mediation
 * installer binds its provider outright, while the fake and the empty one bind theirs only if the
 * place is still free.
 */
#include "ads/advertising_installer.h"

#include "ads/ad_capping.h"
#include "ads/ad_debug_options.h"
#include "ads/ad_disabler.h"
#include "ads/ad_signals.h"
#include "ads/ads_info_provider.h"
#include "ads/advertiser.h"
#include "ads/applovin_max/applovin_max_ad_provider.h"
#include "ads/applovin_max/applovin_max_settings.h"
#include "ads/availability.h"
#include "ads/fake/fake_ad_provider.h"
#include "ads/fake/fake_ad_window.h"
#include "ads/no_ad_provider.h"
#include "ui/ui.h"

namespace Corvid::Advertising {

void AdvertisingInstaller::InstallBindings() {
    using namespace Interstitials::Availability;
    Container().Bind<IAdEventTracker, IAdvertiser, Advertiser>().AsSingle().NonLazy();
    Container().Bind<ITimeProvider, TimeProvider>().AsSingle();
    Container().Bind<IAdDisabler, AdDisabler>().AsSingle().NonLazy();
    Container().Bind<IAdsInfoProvider, AdsInfoProvider>().AsSingle();
    Container().Bind<IAdCapping, AdCapping>().AsSingle();
    Container().Bind<IInterstitialsAvailabilityProvider, IInterstitialsAvailabilityController,
                     InterstitialsAvailabilityController>().AsSingle().NonLazy();

    // Advertiser fires all of these except RewardedAdRequested.
    auto& bus = Container().Resolve<Platform::SignalBus>();
    bus.DeclareSignal<InterstitialAdRequested>();
    bus.DeclareSignal<InterstitialAdStarted>();
    bus.DeclareSignal<InterstitialAdWatched>();
    bus.DeclareSignal<RewardedAdRequested>();
    bus.DeclareSignal<RewardedAdStarted>();
    bus.DeclareSignal<RewardedAdWatched>();
    bus.DeclareSignal<BannerRequested>();
    bus.DeclareSignal<BannerStarted>();
    bus.DeclareSignal<BannerWatched>();
}

std::shared_ptr<IModuleInitializer> AdvertisingInstaller::ModuleInitializer() {
    // The mediation installer uses the same AdDebugOptions class; only the function handed over
    // differs.
    return std::make_shared<AdDebugOptions>(AddAdvertisingOptions);
}

// Works as a fallback only if the network modules were installed earlier, hence the low priority.
void Fake::FakeAdInstaller::InstallBindings() { Container().BindSingleUnlessBound<IAdProvider, FakeAdProvider>(); }

void Fake::FakeAdInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts&) const {
    RegisterAdvertisingComponents(registry);
}

void ApplovinMax::ApplovinMaxAdsInstaller::InstallBindings() {
    Container().Bind<IAdProvider, ApplovinMaxAdProvider>().AsSingle();
}

std::shared_ptr<IModuleInitializer> ApplovinMax::ApplovinMaxAdsInstaller::ModuleInitializer() {
    return std::make_shared<AdDebugOptions>(AddMediationOptions);
}

std::vector<ModuleVerificationResult> ApplovinMax::ApplovinMaxAdsInstaller::FindModuleErrors() {
    // The list has one entry even on success, when it holds the NoErrors result.
    return {Settings::CheckAppLovinMaxSettings(Container().Resolve<Platform::Resources>())};
}

void NoAdProviderInstaller::InstallBindings() { Container().BindSingleUnlessBound<IAdProvider, NoAdProvider>(); }

void RegisterAdvertisingComponents(Platform::ComponentRegistry& registry) {
    using Fake::FakeAdWindow;
    // These strings are the names templates use, so renaming one means changing the templates that
    // mention it.
    Ui::RegisterWindow<FakeAdWindow>(registry, "FakeAdWindow")
        .Ref("placement", &FakeAdWindow::placement)
        .ObjectRef("enableWhenRewarded", &FakeAdWindow::enableWhenRewarded)
        .Ref("watchButton", &FakeAdWindow::watchButton)
        .Ref("cancelButton", &FakeAdWindow::cancelButton);
    registry.Register<Fake::FakeBannerPanel>("FakeBannerPanel");
}

}  // namespace Corvid::Advertising
