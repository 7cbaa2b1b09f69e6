#pragma once
// The "Enable saves" switch of the debug panel: what it does, and the start-up hook that adds it.

#include "core/core.h"
#include "platform/di.h"
#include "saves/save_context.h"

namespace Corvid::DebugOptions {
class DebugOptionsRouter;
}

namespace Corvid::Saves {

// Off blocks saving with Debug, on lifts that block if it is there. The switch itself (its stored
// state, on by default) is a debug option.
class EnableSavesSwitch {
public:
    static constexpr const char* Name = "Enable saves";

    explicit EnableSavesSwitch(SaveContext& context) : context(context) {}

    void Apply(bool on);

private:
    SaveContext& context;
};

// Adds the switch; the release build's option lists keep none, so it stays inert. The option router
// belongs to the debug panel's module: a container without it (a harness of a few modules) gets no
// switch, rather than a start-up that stops at this hook.
class EnableSavesOption final : public IModuleInitializer, public Platform::IInjectable {
public:
    void InjectFrom(Platform::DiContainer& container) override;
    void Inject(EnableSavesSwitch& toggle, DebugOptions::DebugOptionsRouter& router) {
        this->toggle = &toggle;
        this->router = &router;
    }
    void Prepare() override;

private:
    EnableSavesSwitch* toggle = nullptr;
    DebugOptions::DebugOptionsRouter* router = nullptr;
};

}  // namespace Corvid::Saves
