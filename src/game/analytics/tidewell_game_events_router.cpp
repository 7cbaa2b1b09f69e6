/*
 * Turns level, advertisement and pause signals into named analytics events with their parameters.
 * Subscribe connects each signal to a handler, which builds its values with LevelParameters or
 * AdParameters and passes them to TrackGameEvent. A level start stores the level in playedLevel,
 * and the finish and ad-watch events describe that stored level. The flag sendFinishEvent links
 * two runs of the app: a pause inside a level raises it, SendLevelFinish lowers it, and
 * OnGameStarted sends the outstanding finish if it is still raised.
 */
#include "game/analytics/tidewell_game_events_router.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Game::Analytics {

using namespace Corvid::Advertising;

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Whatever the user's language: placements are ASCII names.
std::string InvariantLower(std::string text) {
    // Changes only the bytes A to Z, so "Level_End" becomes "level_end" under any locale and other
    // bytes pass unchanged.
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// From the start of a level to the end of its last moments (Started, Completing, Failing).
bool IsInLevel(Levels::LevelState state) {
    // Compares positions in the enum, so the result rests on the declaration order of LevelState:
    // a state added between Prepared and Completed would count as in level.
    const int value = static_cast<int>(state);
    return value > static_cast<int>(Levels::LevelState::Prepared) && value < static_cast<int>(Levels::LevelState::Completed);
}

}  // namespace

const char* AdTypeName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
        case AdFormat::Mrec: return "mrec";
    }
    return "unknown";
}

const char* AdWatchResultName(AdWatchResult result) {
    switch (result) {
        case AdWatchResult::Watched: return "watched";
        case AdWatchResult::Clicked: return "clicked";
        default: return "canceled";
    }
}

TidewellGameEventsRouter::TidewellGameEventsRouter(Corvid::Analytics::IAnalytics& analytics, Platform::SignalBus& signalBus,
                                                   Levels::ILevelProvider& levelProvider, Levels::IAttemptProvider& attempts,
                                                   Levels::ITimeCounterController& timeCounters,
                                                   Levels::ILevelStateProvider& levelState, Tools::PauseTracker& pauseTracker,
                                                   Corvid::Flow::IGameStartedAwaiter& gameStarted,
                                                   Platform::PreferenceStore& preferences,
                                                   const Platform::Application& application)
    : SpecificTagsEventsRouter(analytics),
      signalBus(signalBus),
      playedLevel(levelProvider),
      attempts(attempts),
      timeCounters(timeCounters),
      levelState(levelState),
      pauseTracker(pauseTracker),
      gameStarted(gameStarted),
      application(application),
      sendFinishEvent(preferences, "send_finish_event", false) {}

void TidewellGameEventsRouter::Subscribe() {
    // Set before the wait below is registered, so a callback that ran at once would already pass
    // its check.
    subscribed = true;
    subscriptions.push_back(signalBus.Subscribe<Levels::LevelStarted>([this] { OnLevelStarted(); }));
    subscriptions.push_back(signalBus.Subscribe<Levels::LevelCompleting>([this] { SendLevelFinish("win", 100); }));
    subscriptions.push_back(signalBus.Subscribe<Levels::LevelFailing>([this] { SendLevelFinish("fail", 0); }));
    subscriptions.push_back(signalBus.Subscribe<InterstitialAdRequested>([this](const InterstitialAdRequested& s) {
        OnAdAvailable(AdFormat::Interstitial, s.placement, s.isAdAvailable);
    }));
    subscriptions.push_back(signalBus.Subscribe<RewardedAdRequested>([this](const RewardedAdRequested& s) {
        OnAdAvailable(AdFormat::Rewarded, s.placement, s.isAdAvailable);
    }));
    subscriptions.push_back(signalBus.Subscribe<InterstitialAdStarted>(
        [this](const InterstitialAdStarted& s) { OnAdStarted(AdFormat::Interstitial, s.placement); }));
    subscriptions.push_back(signalBus.Subscribe<RewardedAdStarted>(
        [this](const RewardedAdStarted& s) { OnAdStarted(AdFormat::Rewarded, s.placement); }));
    subscriptions.push_back(signalBus.Subscribe<InterstitialAdWatched>(
        [this](const InterstitialAdWatched& s) { OnAdWatched(AdFormat::Interstitial, s.placement, s.result); }));
    subscriptions.push_back(signalBus.Subscribe<RewardedAdWatched>(
        [this](const RewardedAdWatched& s) { OnAdWatched(AdFormat::Rewarded, s.placement, s.result); }));
    subscriptions.push_back(pauseTracker.ApplicationPause().Subscribe([this](bool isPaused) { OnApplicationPause(isPaused); }));
    // If the router subscribes twice before the game starts, both waits would pass the check; the
    // first to run lowers the stored flag, so the second sends no further finish.
    gameStarted.ExecuteAfterGameStarted(lifetime.Guarded([this] {
        if (subscribed) OnGameStarted();
    }));
}

void TidewellGameEventsRouter::Unsubscribe() {
    // The game-started wait has no entry in subscriptions, so clearing them does not reach it;
    // this flag does.
    subscribed = false;
    subscriptions.clear();
}

Parameters TidewellGameEventsRouter::LevelParameters(const PlayedLevel& level, const char* difficulty, const char* type,
                                                     const char* mode) const {
    auto parameters = Parameters::Value();
    // Number, name and randomness come from the level passed in, while level_count is read from
    // attempts at the moment of the event.
    parameters.Add("level_number", level.Number)
        .Add("level_name", level.Name)
        .Add("level_count", attempts.OverallStartedLevels())
        .Add("level_diff", difficulty)
        .Add("level_random", level.Randomized)
        .Add("level_type", type)
        .Add("game_mode", mode);
    return parameters;
}

Parameters TidewellGameEventsRouter::AdParameters(AdFormat format, const std::string& placement, const char* result) const {
    // Any reachability except NotReachable counts as connected, read when the event is built.
    const bool connected = application.internetReachability != Platform::NetworkReachability::NotReachable;
    auto parameters = Parameters::Value();
    parameters.Add("ad_type", AdTypeName(format))
        .Add("placement", InvariantLower(placement))
        .Add("result", result)
        .Add("connection", connected);
    return parameters;
}

void TidewellGameEventsRouter::OnLevelStarted() {
    // Started() replaces the remembered level, so it must run on each start or later events would
    // describe the previous one. The temporary builder lives until the call returns, which keeps
    // the dictionary reference valid.
    TrackGameEvent("level_start", LevelParameters(playedLevel.Started(), "default", "normal", "normal").Dictionary());
}

// The finish's texts are capitalised, unlike the start's: the publisher's dashboards expect both.
void TidewellGameEventsRouter::SendLevelFinish(const char* result, int progress) {
    auto parameters = LevelParameters(playedLevel.Current(), "Default", "Normal", "Normal");
    parameters.Add("result", result)
        .Add("time", timeCounters.GamePlayTimeCounter().Time())
        .Add("progress", progress)
        .Add("continue", 0);
    TrackGameEvent("level_finish", parameters.Dictionary());
    // When a player pauses in a level, comes back and wins, the pause raised the flag and this
    // lowers it, so the next launch sends no "game_closed" unless a later pause raises it again.
    sendFinishEvent.SetValue(false);
}

void TidewellGameEventsRouter::OnAdAvailable(AdFormat format, const std::string& placement, bool isAdAvailable) {
    TrackGameEvent("video_ads_available", AdParameters(format, placement, isAdAvailable ? "success" : "not_available").Dictionary());
}

void TidewellGameEventsRouter::OnAdStarted(AdFormat format, const std::string& placement) {
    TrackGameEvent("video_ads_started", AdParameters(format, placement, "start").Dictionary());
}

void TidewellGameEventsRouter::OnAdWatched(AdFormat format, const std::string& placement, AdWatchResult result) {
    auto parameters = AdParameters(format, placement, AdWatchResultName(result));
    // Kept in a named variable because Dictionary() returns a reference into the builder; looping
    // straight over a temporary's dictionary could leave that reference dangling.
    const auto level = LevelParameters(playedLevel.Current(), "default", "normal", "normal");
    // The four ad keys come first and the seven level keys follow. The two sets share no key; a
    // shared one would make Add overwrite the ad's value in place.
    for (const auto& [key, value] : level.Dictionary()) parameters.Add(key, value);
    TrackGameEvent("video_ads_watch", parameters.Dictionary());
}

void TidewellGameEventsRouter::OnApplicationPause(bool isPaused) {
    const auto state = levelState.CurrentState();
    Platform::Log::Info(fmt::format("Check send level finish: IsPaused: {0} State: {1}", BoolText(isPaused), Levels::ToString(state)));
    // A resume passes false and returns here, leaving the flag as it was: coming back does not
    // lower it, a finish does.
    if (!isPaused || !IsInLevel(state)) return;
    Platform::Log::Info("Should send level finish in next session");
    sendFinishEvent.SetValue(true);
}

void TidewellGameEventsRouter::OnGameStarted() {
    Platform::Log::Info(fmt::format("Should send level finish: {0}", BoolText(sendFinishEvent.Value())));
    if (sendFinishEvent.Value()) SendLevelFinish("game_closed", 0);
}

}  // namespace Orvane::Game::Analytics
