#pragma once
// The advertising modules' options on the debug panel. Each is a start-up hook; without the panel's
// module there is no option router and the hook adds nothing, so a build or harness without the
// panel still starts.

#include "core/core.h"
#include "debug_options/debug_options.h"
#include "platform/di.h"

namespace Corvid::Advertising {

// Adds one module's options through the router, when there is one.
class AdDebugOptions final : public IModuleInitializer, public Platform::IInjectable {
public:
    using AddOptions = void (*)(DebugOptions::DebugOptionsRouter& router, Platform::DiContainer& container);
    explicit AdDebugOptions(AddOptions add) : add(add) {}

    void InjectFrom(Platform::DiContainer& container) override;
    void Prepare() override;

private:
    AddOptions add;
    Platform::DiContainer* container = nullptr;
    DebugOptions::DebugOptionsRouter* router = nullptr;  // none without the panel's module
};

// The "Interstitials enabled" switch and the "Ad banner control" buttons.
void AddAdvertisingOptions(DebugOptions::DebugOptionsRouter& router, Platform::DiContainer& container);
// The "Applovin MAX SDK Debugger" button.
void AddMediationOptions(DebugOptions::DebugOptionsRouter& router, Platform::DiContainer& container);

}  // namespace Corvid::Advertising
