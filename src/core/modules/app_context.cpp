/*
 * Builds the container at start-up: shared bindings first, then the active modules are found,
 * verified and installed in priority order. Every installer needs its container set before the
 * verifier runs, since self-checks may read through it. Neither a failed check nor a module that
 * throws while installing stops the others; both are logged.
 */
#include "core/modules/app_context.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid {

using Platform::Log;

ContextInstallersHolder::ContextInstallersHolder(const ModuleList& modules) {
    // ModuleInitializer() may make a new object on each read, so it is read once here and the
    // result kept; later callers of ModuleInitializers() share these same hooks.
    for (auto& module : modules)
        if (auto initializer = module->ModuleInitializer()) initializers.push_back(std::move(initializer));
}

void AppContext::InstallBindings(Platform::DiContainer& baseContainer) {
    // Installers need the AppContainer interface; a base container of another type makes this cast
    // throw std::bad_cast.
    auto& container = dynamic_cast<AppContainer&>(baseContainer);
    container.Bind<Platform::SignalBus>().AsSingle();
    container.Bind<AppEnvironment>().FromInstance(std::make_shared<AppEnvironment>(environment));

    auto modules = ModuleSearcher(registry, environment).FindActiveModules();
    std::string names;
    // The separator goes before each name but the first: "A" and "B" give "A, B".
    for (auto& m : modules) names += (names.empty() ? "" : ", ") + m->Name();
    Log::Info("<color=green>Active modules ordered by priority: " + names + "</color>");

    // The self-checks read the platform's parts (the resources) through the container.
    for (auto& module : modules)
        if (auto* installer = module->GetContextInstaller()) installer->SetContainer(container);
    ModulesVerifier verifier(modules);
    if (!verifier.Verify()) verifier.PrintErrors(LogFormat::EngineLog);

    container.Bind<ContextInstallersHolder>().FromInstance(std::make_shared<ContextInstallersHolder>(modules));
    for (auto& module : modules) {
        // The try is inside the loop so that one module's exception ends only its own
        // installation. Bindings it made before throwing are not undone here.
        try {
            auto* installer = module->GetContextInstaller();
            if (!installer) throw std::runtime_error("Context installer in " + module->Name() + " is null, not installing");
            // Injection comes first so that InstallBindings can use the injected members.
            if (auto* injectable = dynamic_cast<Platform::IInjectable*>(installer)) injectable->InjectFrom(container);
            installer->InstallBindings();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Error installing {0} module. Exception details:\r\n{1}", module->Name(), e.what()));
        }
    }
    // Keep the installers alive with the container: bindings may refer to them.
    container.Bind<ModuleList>().FromInstance(std::make_shared<ModuleList>(std::move(modules)));
}

}  // namespace Corvid
