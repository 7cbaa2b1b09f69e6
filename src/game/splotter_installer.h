#pragma once
// "Game.Splotter": the game's settings assets, pools and effects, cameras, and its flow rows.

#include "core/core.h"
#include "game/game_modules.h"

namespace Orvane::Splotter {

class SplotterInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Splotter"; }
    Corvid::Priority GetPriority() const override { return Corvid::Priority::Low; }
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;

    class Initializer final : public Corvid::IModuleInitializer {
    public:
        void Prepare() override {}
    };
};

}  // namespace Orvane::Splotter
