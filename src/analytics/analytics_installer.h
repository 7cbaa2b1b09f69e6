#pragma once
// "Corvid.Analytics": the fan-out over every platform the platform modules bind, and the test-device
// check it obeys.

#include "core/core.h"

namespace Corvid::Analytics {

class AnalyticsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Analytics"; }
    Corvid::Priority GetPriority() const override { return Priority::High; }
    void InstallBindings() override;
};

}  // namespace Corvid::Analytics
