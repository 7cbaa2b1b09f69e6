/*
 * Turns the registered factories into a priority-ordered module list, then narrows it by build
 * type and after that by platform; both filters keep the order.
 */
#include "core/modules/module_searcher.h"

#include <algorithm>

namespace Corvid {

void AutoInstalledModules::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const {
    // Each installer here is a temporary destroyed after its call, so nothing registered may point
    // back to it.
    for (auto& factory : factories) factory()->RegisterComponents(registry, parts);
}

ModuleList ModuleSearcher::FindAllModules() const {
    ModuleList modules;
    for (auto& factory : registry.Factories()) modules.push_back(factory());
    // Ascending by value: Highest (5) precedes Simple (100), and equal priorities stay in
    // registration order.
    std::stable_sort(modules.begin(), modules.end(), [](auto& a, auto& b) {
        return static_cast<int>(a->GetPriority()) < static_cast<int>(b->GetPriority());
    });
    return modules;
}

ModuleList ModuleSearcher::FindActiveInCurrentBuild() const {
    ModuleList active;
    for (auto& m : FindAllModules())
        if (HasFlag(m->SupportedBuildType(), environment.build)) active.push_back(m);
    return active;
}

ModuleList ModuleSearcher::FindActiveModules() const {
    ModuleList active;
    for (auto& m : FindActiveInCurrentBuild())
        if (HasFlag(m->SupportedPlatformType(), environment.platform)) active.push_back(m);
    return active;
}

}  // namespace Corvid
