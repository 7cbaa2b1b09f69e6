/*
 * Registers the game's analytics with the container: GameAnalyticsModule hands out the installer,
 * and its InstallBindings declares the FPSAnalyzed signal on the already bound signal bus, then
 * binds three event routers, each as a single instance.
 */
#include "game/analytics/game_analytics_installer.h"

#include "game/analytics/fps_counter.h"
#include "game/analytics/game_analytics_event_router.h"
#include "game/analytics/performance_events_router.h"
#include "game/analytics/tidewell_game_events_router.h"

namespace Orvane::Game::Analytics {

std::unique_ptr<Corvid::IModuleInstaller> GameAnalyticsModule() { return std::make_unique<GameAnalyticsInstaller>(); }

void GameAnalyticsInstaller::InstallBindings() {
    Container().Resolve<Platform::SignalBus>().DeclareSignal<FPSAnalyzed>();
    Container().Bind<GameAnalyticsEventRouter>().AsSingle();
    Container().Bind<TidewellGameEventsRouter>().AsSingle();
    Container().Bind<PerformanceEventsRouter>().AsSingle();
}

}  // namespace Orvane::Game::Analytics
