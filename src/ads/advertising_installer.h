#pragma once
// "Corvid.Advertising": the advertiser and what it decides with (the watch history, the capping, the
// interstitial switch, the saved disabling flag), and the nine advertising signals. A provider comes
// from another module: the mediation one on mobile platforms, the fake one in debug builds.
//
// "Corvid.Advertising.FakeAds" (debug builds, installed late): the fake provider, only when no
// other module bound one. Which provider a build gets: a mobile platform (the shipped Android
// release, any build) the mediation one; a debug build for the editor the fake; a release build for
// the editor none, which NoAdProviderInstaller answers.

#include <string>
#include <vector>

#include "core/core.h"
#include "debug_options/debug_options.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::Advertising {

class AdvertisingInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Advertising"; }
    // Adds the debug panel's "Interstitials enabled" switch and "Ad banner control" buttons (kept by
    // development builds only); without the panel's module there is nothing to add.
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
};

namespace Fake {

class FakeAdInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Advertising.FakeAds"; }
    Corvid::Priority GetPriority() const override { return Corvid::Priority::Low; }
    Corvid::BuildType SupportedBuildType() const override { return Corvid::BuildType::Debug; }
    void InstallBindings() override;
    // The fake's window and banner (RegisterAdvertisingComponents).
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;
};

}  // namespace Fake

namespace ApplovinMax {

// "Corvid.Advertising.ApplovinMax" (mobile platforms): the provider over the ad-mediation service.
// Its check fails when the settings asset is missing or incomplete; the failure is reported at
// start-up and the module still installs.
class ApplovinMaxAdsInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Advertising.ApplovinMax"; }
    Corvid::PlatformType SupportedPlatformType() const override { return Corvid::PlatformType::Mobile; }
    // Adds the "Applovin MAX SDK Debugger" button of the debug panel, when the panel's module is there.
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    std::vector<Corvid::ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace ApplovinMax

// "Corvid.Advertising.NoProvider" (installed last): a provider that never has an advertisement, when
// no network module and no fake bound one, so a build without either still starts.
class NoAdProviderInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Advertising.NoProvider"; }
    Corvid::Priority GetPriority() const override { return Corvid::Priority::Low; }
    void InstallBindings() override;
};

// "FakeAdWindow" and "FakeBannerPanel", for templates to name.
void RegisterAdvertisingComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Advertising
