/*
 * Injects and prepares the start-up hooks one by one within the call, so the returned task is
 * already complete. Injection is optional but must precede Prepare, which may use the injected
 * parts.
 */
#include "core/modules/start_modules_command.h"

#include "platform/log.h"

namespace Corvid {

Task<> StartModulesCommand::Execute() {
    try {
        for (auto& initializer : holder.ModuleInitializers()) {
            if (auto* injectable = dynamic_cast<Platform::IInjectable*>(initializer.get()))
                injectable->InjectFrom(container);
            initializer->Prepare();
        }
    } catch (...) {
        Platform::Log::Error(
            "<color=red>Error occured while starting game modules :( See the next error log for details</color>");
        // The first failure skips the remaining hooks; rethrowing passes the original exception on
        // to the caller.
        throw;
    }
    return Task<>::Completed();
}

}  // namespace Corvid
