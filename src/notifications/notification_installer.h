#pragma once
// "Corvid.Notifications.Android": the provider of pending notifications over the device's service,
// installed last (priority 1000) and only when no module bound a provider of its own.

#include <string>

#include "core/core.h"

namespace Corvid::Notifications {

class AndroidNotificationsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Notifications.Android"; }
    Corvid::Priority GetPriority() const override { return Priority::Low; }
    void InstallBindings() override;

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Notifications
