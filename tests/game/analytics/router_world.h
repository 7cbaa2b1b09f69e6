#pragma once
// The three routers over fakes of what they read: a level provider whose number and level a test
// sets, attempt and timer readings, a level state, the pause relay, the game-started wait, a real
// preference store in a folder that can outlive one "launch", and the application's reachability.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ads/ads.h"
#include "game/analytics/fps_counter.h"
#include "game/analytics/game_analytics_event_router.h"
#include "game/analytics/performance_events_router.h"
#include "game/analytics/tidewell_game_events_router.h"
#include "level/levels.h"
#include "platform/prefs.h"
#include "recording_analytics.h"
#include "support/harness.h"

namespace GameAnalyticsTest {

class FakeLevels final : public Orvane::Levels::ILevelProvider {
public:
    // Makes level `number` current with config `id`, ordered as `type`.
    void Set(int number, const std::string& id, Orvane::Levels::LevelOrderType type = Orvane::Levels::LevelOrderType::Main) {
        auto config = std::make_shared<Orvane::Levels::LevelConfig>();
        config->LevelId = id;
        config->Order = Orvane::Levels::LevelOrder{id, type};
        currentNumber = number;
        current = Orvane::Levels::Level{number, config};
    }
    int CurrentLevelNumber() const override { return currentNumber; }
    const std::optional<Orvane::Levels::Level>& CurrentLevel() const override { return current; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    Orvane::Levels::Level GetLevelByNumber(int) override { return *current; }

private:
    int currentNumber = 0;
    std::optional<Orvane::Levels::Level> current;
};

struct FakeAttempts final : Orvane::Levels::IAttemptProvider {
    int overall = 0;
    int OverallStartedLevels() const override { return overall; }
    int CurrentAttempt() const override { return 0; }
};

struct FakeCounter final : Orvane::Levels::ITimeCounter {
    float time = 0.0f;
    float Time() const override { return time; }
    bool IsPaused() const override { return false; }
    void Init() override {}
    void Pause() override {}
    void Resume() override {}
};

struct FakeTimers final : Orvane::Levels::ITimeCounterController {
    FakeCounter gamePlay, total;
    Orvane::Levels::ITimeCounter& GamePlayTimeCounter() override { return gamePlay; }
    Orvane::Levels::ITimeCounter& TotalTimeCounter() override { return total; }
};

struct FakeLevelState final : Orvane::Levels::ILevelStateProvider {
    Orvane::Levels::LevelState state = Orvane::Levels::LevelState::None;
    Platform::Event<Orvane::Levels::LevelState, Orvane::Levels::LevelState> never;  // this world plays no level
    Platform::Sink<Orvane::Levels::LevelState, Orvane::Levels::LevelState> OnStateChanged() override { return never; }
    Orvane::Levels::LevelState CurrentState() const override { return state; }
};

// Holds what waits for the game to start until the test says it has.
struct FakeGameStart final : Corvid::Flow::IGameStartedAwaiter {
    std::vector<std::function<void()>> waiting;
    void ExecuteAfterGameStarted(std::function<void()> action) override { waiting.push_back(std::move(action)); }
    void Start() {
        for (auto& action : std::exchange(waiting, {})) action();
    }
};

// One launch: the routers made and initialised as the module does, in its binding order.
// The test plays the application going to the background and back.
struct PlayedPauses final : Orvane::Tools::PauseTracker {
    using PauseTracker::PauseTracker;
    using PauseTracker::applicationPause;
};

struct RouterWorld {
    explicit RouterWorld(const std::filesystem::path& preferencesFolder) : preferences(preferencesFolder) {
        Orvane::Levels::DeclareLevelSignals(bus);
        using namespace Corvid::Advertising;
        bus.DeclareSignal<InterstitialAdRequested>();
        bus.DeclareSignal<InterstitialAdStarted>();
        bus.DeclareSignal<InterstitialAdWatched>();
        bus.DeclareSignal<RewardedAdRequested>();
        bus.DeclareSignal<RewardedAdStarted>();
        bus.DeclareSignal<RewardedAdWatched>();
        bus.DeclareSignal<Orvane::Game::Analytics::FPSAnalyzed>();
        levels.Set(1, "tutorial_1", Orvane::Levels::LevelOrderType::Tutorial);
        maker.Initialize();
        publisher.Initialize();
        performance.Initialize();
    }

    RecordingAnalytics analytics;
    Platform::SignalBus bus;
    FakeLevels levels;
    FakeAttempts attempts;
    FakeTimers timers;
    FakeLevelState levelState;
    Platform::Application application;
    PlayedPauses pauseTracker{application};
    FakeGameStart gameStart;
    Platform::PreferenceStore preferences;
    Orvane::Game::Analytics::GameAnalyticsEventRouter maker{analytics, bus, levels, timers};
    Orvane::Game::Analytics::TidewellGameEventsRouter publisher{analytics, bus, levels, attempts, timers, levelState,
                                                                pauseTracker, gameStart, preferences, application};
    Orvane::Game::Analytics::PerformanceEventsRouter performance{analytics, bus};
};

}  // namespace GameAnalyticsTest
