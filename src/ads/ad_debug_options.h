#pragma once
// The advertising modules' options on the debug panel. Each is a start-up hook; without the panel's
// module there is no option router and the hook adds nothing, so a build or harness without the
// panel still starts.

#include "core/core.h"
#include "debug_options/debug_options.h"
#include "platform/di.h"

namespace Corvid::Advertising {

// The "Interstitials enabled" switch and the "Ad banner control" buttons.
class AdvertisingDebugOptions final : public IModuleInitializer, public Platform::IInjectable {
public:
    void InjectFrom(Platform::DiContainer& container) override;
    void Prepare() override;

private:
    Platform::DiContainer* container = nullptr;
    DebugOptions::DebugOptionsRouter* router = nullptr;  // none without the panel's module
};

// The "Applovin MAX SDK Debugger" button.
class MediationDebugOptions final : public IModuleInitializer, public Platform::IInjectable {
public:
    void InjectFrom(Platform::DiContainer& container) override;
    void Prepare() override;

private:
    Platform::DiContainer* container = nullptr;
    DebugOptions::DebugOptionsRouter* router = nullptr;  // none without the panel's module
};

}  // namespace Corvid::Advertising
