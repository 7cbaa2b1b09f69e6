/*
 * Maps the debug toggle to a saving block under the Debug context.
 */
#include "saves/enable_saves_switch.h"

#include "debug_options/debug_options.h"

namespace Corvid::Saves {

void EnableSavesSwitch::Apply(bool on) {
    if (!on) context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
    else if (context.IsBlockedBy(SaveBlockingContext::Debug))
        context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
}

void EnableSavesOption::InjectFrom(Platform::DiContainer& container) {
    toggle = &container.Resolve<EnableSavesSwitch>();
    router = container.TryResolve<DebugOptions::DebugOptionsRouter>();
}

void EnableSavesOption::Prepare() {
    // The callback copies the pointer, so it relies on the switch, not this option object, staying
    // alive.
    if (router) router->AddSwitch(EnableSavesSwitch::Name, true, [toggle = toggle](bool on) { toggle->Apply(on); });
}

}  // namespace Corvid::Saves
