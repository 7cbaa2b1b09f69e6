#include "ads/advertising_installer.h"

#include "ads/ad_capping.h"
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
#include "platform/log.h"
#include "ui/ui.h"

namespace Corvid::Advertising {

namespace {

using DebugOptions::DebugOptionsRouter;

// Adds one module's options to the debug panel; without the panel's module there is no router and
// nothing to add.
class DebugOptionsInitializer final : public IModuleInitializer, public Platform::IInjectable {
public:
    using AddOptions = void (*)(DebugOptionsRouter& router, Platform::DiContainer& container);
    explicit DebugOptionsInitializer(AddOptions add) : add(add) {}

    void InjectFrom(Platform::DiContainer& from) override {
        container = &from;
        router = from.TryResolve<DebugOptionsRouter>();
    }
    void Prepare() override {
        if (router) add(*router, *container);
    }

private:
    AddOptions add;
    DebugOptionsRouter* router = nullptr;
    Platform::DiContainer* container = nullptr;
};

void AddAdvertisingOptions(DebugOptionsRouter& router, Platform::DiContainer& container) {
    auto& availability = container.Resolve<Interstitials::Availability::IInterstitialsAvailabilityController>();
    auto& ads = container.Resolve<IAdEventTracker>();
    router.AddSwitch("Interstitials enabled", true, [&availability](bool on) { availability.Toggle(on); });
    router.AddButtons("Ad banner control", {{"Show banner", [&ads] { ads.ShowBanner(); }},
                                            {"Hide banner", [&ads] { ads.HideBanner(); }}});
}

void AddApplovinMaxOptions(DebugOptionsRouter& router, Platform::DiContainer& container) {
    auto& sdk = container.Resolve<Platform::AdMediation::IAdMediationSdk>();
    router.AddButtons("Applovin MAX SDK Debugger", {{"Open SDK Debugger", [&sdk] { sdk.ShowMediationDebugger(); }}});
}

}  // namespace

void AdvertisingInstaller::InstallBindings() {
    using namespace Interstitials::Availability;
    Container().Bind<IAdEventTracker, IAdvertiser, Advertiser>().AsSingle().NonLazy();
    Container().Bind<ITimeProvider, TimeProvider>().AsSingle();
    Container().Bind<IAdDisabler, AdDisabler>().AsSingle().NonLazy();
    Container().Bind<IAdsInfoProvider, AdsInfoProvider>().AsSingle();
    Container().Bind<IAdCapping, AdCapping>().AsSingle();
    Container().Bind<IInterstitialsAvailabilityProvider, IInterstitialsAvailabilityController,
                     InterstitialsAvailabilityController>().AsSingle().NonLazy();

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
    return std::make_shared<DebugOptionsInitializer>(AddAdvertisingOptions);
}

void Fake::FakeAdInstaller::InstallBindings() {
    if (Container().HasBinding<IAdProvider>()) return;
    Container().Bind<IAdProvider, FakeAdProvider>().AsSingle();
}

void ApplovinMax::ApplovinMaxAdsInstaller::InstallBindings() {
    Container().Bind<IAdProvider, ApplovinMaxAdProvider>().AsSingle();
}

std::shared_ptr<IModuleInitializer> ApplovinMax::ApplovinMaxAdsInstaller::ModuleInitializer() {
    return std::make_shared<DebugOptionsInitializer>(AddApplovinMaxOptions);
}

std::vector<ModuleVerificationResult> ApplovinMax::ApplovinMaxAdsInstaller::FindModuleErrors() {
    auto settings = Settings::LoadAppLovinMaxSettings(Container().Resolve<Platform::Resources>());
    if (!settings) Platform::Log::Error("AppLovin Max settings is missing. AppLovin Max will not work properly");
    else if (!Settings::ValidateAppLovinMaxSettings(*settings))
        Platform::Log::Error("AppLovin Max configuration parameters is missing. AppLovin Max will not work properly");
    return {ModuleVerificationResult::NoErrors()};
}

void NoAdProviderInstaller::InstallBindings() {
    if (Container().HasBinding<IAdProvider>()) return;
    Container().Bind<IAdProvider, NoAdProvider>().AsSingle();
}

void RegisterAdvertisingComponents(Platform::ComponentRegistry& registry) {
    using Fake::FakeAdWindow;
    Ui::RegisterWindow<FakeAdWindow>(registry, "FakeAdWindow")
        .Ref("placement", &FakeAdWindow::placement)
        .ObjectRef("enableWhenRewarded", &FakeAdWindow::enableWhenRewarded)
        .Ref("watchButton", &FakeAdWindow::watchButton)
        .Ref("cancelButton", &FakeAdWindow::cancelButton);
    registry.Register<Fake::FakeBannerPanel>("FakeBannerPanel");
}

}  // namespace Corvid::Advertising
