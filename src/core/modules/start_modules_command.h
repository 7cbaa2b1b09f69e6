#pragma once
// Runs every module's start-up hook, in module order, as one step of StartApp.

#include "core/commands/command.h"
#include "core/modules/app_context.h"

namespace Corvid {

class StartModulesCommand final : public Command {
public:
    StartModulesCommand(Platform::DiContainer& container, ContextInstallersHolder& holder)
        : container(container), holder(holder) {}

protected:
    Task<> Execute() override;

private:
    Platform::DiContainer& container;
    ContextInstallersHolder& holder;
};

}  // namespace Corvid
