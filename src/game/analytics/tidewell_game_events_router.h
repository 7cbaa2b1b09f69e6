#pragma once
// The publisher's events, each sent twice: tagged "firebase", then tagged "appmetrica".
//
// A level that the player leaves by killing the app never sends its finish. So when the app goes to
// the background in the middle of a level, the stored flag "send_finish_event" is raised; every
// finish sent lowers it, and a launch that finds it raised sends the finish as "game_closed".

#include <memory>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "flow/flow.h"
#include "game/analytics/events_router.h"
#include "game/analytics/parameters.h"
#include "game/analytics/played_level.h"
#include "level/levels.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/util.h"
#include "tools/tools.h"

namespace Orvane::Game::Analytics {

class TidewellGameEventsRouter final : public SpecificTagsEventsRouter {
public:
    TidewellGameEventsRouter(Corvid::Analytics::IAnalytics& analytics, Platform::SignalBus& signalBus,
                             Levels::ILevelProvider& levelProvider, Levels::IAttemptProvider& attempts,
                             Levels::ITimeCounterController& timeCounters, Levels::ILevelStateProvider& levelState,
                             Tools::PauseTracker& pauseTracker, Corvid::Flow::IGameStartedAwaiter& gameStarted,
                             Platform::PreferenceStore& preferences, const Platform::Application& application);

protected:
    AnalyticsTagsRouterMode RouterMode() const override { return AnalyticsTagsRouterMode::Specific; }
    std::optional<std::vector<std::string>> SpecifiedTags() const override {
        return std::vector<std::string>{"firebase", "appmetrica"};
    }

    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnLevelStarted();
    void SendLevelFinish(const char* result, int progress);
    void OnAdAvailable(Corvid::Advertising::AdFormat format, const std::string& placement, bool isAdAvailable);
    void OnAdStarted(Corvid::Advertising::AdFormat format, const std::string& placement);
    void OnAdWatched(Corvid::Advertising::AdFormat format, const std::string& placement,
                     Corvid::Advertising::AdWatchResult result);
    void OnApplicationPause(bool isPaused);
    void OnGameStarted();

    // The level parameters: number, name, levels started, difficulty, random pick, type, mode.
    Parameters LevelParameters(const PlayedLevel& level, const char* difficulty, const char* type, const char* mode) const;
    Parameters AdParameters(Corvid::Advertising::AdFormat format, const std::string& placement, const char* result) const;

    Platform::SignalBus& signalBus;
    PlayedLevelMemory playedLevel;
    Levels::IAttemptProvider& attempts;
    Levels::ITimeCounterController& timeCounters;
    Levels::ILevelStateProvider& levelState;
    Tools::PauseTracker& pauseTracker;
    Corvid::Flow::IGameStartedAwaiter& gameStarted;
    const Platform::Application& application;
    Corvid::Utils::LocalStoredValue<bool> sendFinishEvent;  // "send_finish_event"

    bool subscribed = false;  // the game-started wait cannot be withdrawn, so it asks this
    std::vector<Platform::Connection> subscriptions;
    Platform::Lifetime lifetime;  // last: guards the game-started wait against a router that is gone
};

// "interstitial", "rewarded", "banner", "mrec"; "unknown" for anything else.
const char* AdTypeName(Corvid::Advertising::AdFormat format);
// "watched", "clicked"; every other outcome is "canceled".
const char* AdWatchResultName(Corvid::Advertising::AdWatchResult result);

}  // namespace Orvane::Game::Analytics
