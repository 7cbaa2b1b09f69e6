#pragma once
// "Game.Analytics": the game's event routers (the maker's level and advertisement events, the
// publisher's, the frame-time statistics) and the FPSAnalyzed signal that the scene's FPSCounter raises.

#include "core/core.h"
#include "game/game_modules.h"

namespace Orvane::Game::Analytics {

class GameAnalyticsInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Analytics"; }
    Corvid::Priority GetPriority() const override { return Corvid::Priority::High; }
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;

    class Initializer final : public Corvid::IModuleInitializer {
    public:
        void Prepare() override {}
    };
};

}  // namespace Orvane::Game::Analytics
