/*
 * Turns level and advertisement signals into events tagged "firebase". Subscribe ties each signal
 * to a handler, which gathers the parameters and hands them to Send. A level start refreshes the
 * remembered level, and the ending and advertisement handlers read that memory, so they report the
 * level that was started even if the provider has moved on.
 */
#include "game/analytics/game_analytics_event_router.h"

#include "game/analytics/parameters.h"

namespace Orvane::Game::Analytics {

using namespace Corvid::Advertising;

void GameAnalyticsEventRouter::Subscribe() {
    subscriptions.push_back(signalBus.Subscribe<Levels::LevelStarted>([this] { OnLevelStarted(); }));
    subscriptions.push_back(signalBus.Subscribe<Levels::LevelCompleting>([this] { OnLevelEnding("win"); }));
    subscriptions.push_back(signalBus.Subscribe<Levels::LevelFailing>([this] { OnLevelEnding("loose"); }));
    subscriptions.push_back(signalBus.Subscribe<InterstitialAdWatched>(
        [this](const InterstitialAdWatched& s) { OnAdWatched("ShowAdInt", s.placement, s.result); }));
    subscriptions.push_back(signalBus.Subscribe<RewardedAdWatched>(
        [this](const RewardedAdWatched& s) { OnAdWatched("ShowAdRw", s.placement, s.result); }));
}

void GameAnalyticsEventRouter::Send(const std::string& eventName, const Corvid::Analytics::EventParameters& parameters) {
    Analytics.TrackGameEventWithTag("firebase", eventName, parameters);
}

void GameAnalyticsEventRouter::OnLevelStarted() {
    // Started() must be called here, since it is what replaces the remembered level. Dictionary()
    // returns a reference into the temporary builder, which lives only until this statement ends.
    Send("LevelStarted", Parameters::Value().Add("level", playedLevel.Started().Number).Dictionary());
}

// "loose" is the dashboards' spelling.
void GameAnalyticsEventRouter::OnLevelEnding(const char* result) {
    Send("LevelEnded", Parameters::Value()
                           .Add("level", playedLevel.Current().Number)
                           .Add("result", result)
                           .Add("playTime", timeCounters.GamePlayTimeCounter().Time())
                           .Add("totalTime", timeCounters.TotalTimeCounter().Time())
                           .Dictionary());
}

void GameAnalyticsEventRouter::OnAdWatched(const char* eventName, const std::string& placement, AdWatchResult result) {
    // Before the first level start of a run, Current() falls back to the provider's current level.
    Send(eventName, Parameters::Value()
                        .Add("level", playedLevel.Current().Number)
                        .Add("placement", placement)
                        .Add("result", Corvid::Analytics::EnumValue{ToString(result)})
                        .Dictionary());
}

}  // namespace Orvane::Game::Analytics
