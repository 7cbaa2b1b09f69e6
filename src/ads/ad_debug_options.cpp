/*
 * Puts advertising controls on the debug panel: InjectFrom keeps the container and looks up the
 * router, then Prepare hands both to the function given at construction, which resolves its
 * services and binds them to callbacks.
 */
#include "ads/ad_debug_options.h"

#include "ads/advertiser.h"
#include "ads/availability.h"
#include "platform/services.h"

namespace Corvid::Advertising {

// The parts are resolved in Prepare, not here: the router decides whether there is anything to add.
void AdDebugOptions::InjectFrom(Platform::DiContainer& from) {
    // Only the address is kept, so the container must still be alive when Prepare runs.
    container = &from;
    router = from.TryResolve<DebugOptions::DebugOptionsRouter>();
}

void AdDebugOptions::Prepare() {
    if (router) add(*router, *container);
}

void AddAdvertisingOptions(DebugOptions::DebugOptionsRouter& router, Platform::DiContainer& container) {
    // The callbacks capture these services by reference, so both must outlive the registered
    // options.
    auto& availability = container.Resolve<Interstitials::Availability::IInterstitialsAvailabilityController>();
    auto& ads = container.Resolve<IAdEventTracker>();
    router.AddSwitch("Interstitials enabled", true, [&availability](bool on) { availability.Toggle(on); });
    router.AddButtons("Ad banner control", {{"Show banner", [&ads] { ads.ShowBanner(); }},
                                            {"Hide banner", [&ads] { ads.HideBanner(); }}});
}

void AddMediationOptions(DebugOptions::DebugOptionsRouter& router, Platform::DiContainer& container) {
    // Resolved once at registration; each press reuses this reference.
    auto& sdk = container.Resolve<Platform::AdMediation::IAdMediationSdk>();
    router.AddButtons("Applovin MAX SDK Debugger", {{"Open SDK Debugger", [&sdk] { sdk.ShowMediationDebugger(); }}});
}

}  // namespace Corvid::Advertising
