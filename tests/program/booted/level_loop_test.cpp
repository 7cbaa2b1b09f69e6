// The level loop of the whole program as sequences of signals: the level signals are recorded in
// firing order (the bus's own record, so a signal fired from inside another's sequence comes after
// it), together with the saves written, the result windows opening and the taps that
// reach the game. A win and a loss are the checker's signals fired on the bus.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/input.h"
#include "ads/ads.h"
#include "game/splotter.h"
#include "game/level_view/level_view.h"
#include "game/target/hit_target.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "level/windows/level_label.h"
#include "platform/services.h"
#include "support/program_boot.h"
#include "saves/saves.h"
#include "tools/tools.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Levels;
using Testing::CurrentWindow;
using Testing::StepUntil;
using Lines = std::vector<std::string>;

class LevelLoop : public ::testing::Test {
protected:
    // `apiLevel`: what the Android-system bridge reports (none: nothing, as on the desktop).
    explicit LevelLoop(std::optional<int> startLevel = {}, std::optional<int> apiLevel = {})
        : test(Testing::LevelFixture::Shared(), data.Path()), boot(test, "", Splotter::ProgramModules(), startLevel) {
        EXPECT_TRUE(StepUntil(test, [&] { return boot.Container() != nullptr; }));
        if (apiLevel) Container().Resolve<Platform::AndroidSystemBridge>().SetApiLevel(*apiLevel);
        journal.emplace(Bus());
        Record<SwitchingToHome>("SwitchingToHome");
        journal->On<PrepareLevel>([this] { lines.push_back("PrepareLevel " + std::to_string(Levels().CurrentLevelNumber())); });
        journal->On<LevelReadyToStart>([this] {
            lines.push_back("LevelReadyToStart");
            areaAtReadiness = Parents().Instance().CurrentArea();
        });
        Record<SkippingHome>("SkippingHome");
        Record<SwitchingToGame>("SwitchingToGame");
        Record<LevelStarted>("LevelStarted");
        Record<LevelCompleting>("LevelCompleting");
        Record<LevelFailing>("LevelFailing");
        Record<ILevelEnding>("ILevelEnding");
        Record<LevelCompleted>("LevelCompleted");
        Record<LevelFailed>("LevelFailed");
        Record<ILevelEnded>("ILevelEnded");
        connections.push_back(Container().Resolve<Corvid::Saves::ISaveDiskReport>().Written().Subscribe([this](std::uint64_t, bool ok) {
            if (ok) lines.push_back("saved level " + std::to_string(Levels().CurrentLevelNumber()));
        }));
        connections.push_back(Container().Resolve<Orvane::Input::IInputProvider>().OnTap().Subscribe([this](glm::vec2) {
            lines.push_back("tap");
        }));
    }

    Platform::DiContainer& Container() { return *boot.Container(); }
    Platform::SignalBus& Bus() { return Container().Resolve<Platform::SignalBus>(); }
    ILevelProvider& Levels() { return Container().Resolve<ILevelProvider>(); }
    Orvane::IProvider<ILevelParent>& Parents() { return Container().Resolve<Orvane::IProvider<ILevelParent>>(); }
    LevelState State() { return Container().Resolve<ILevelStateProvider>().CurrentState(); }
    template <class S>
    void Record(const char* name) {
        journal->On<S>([this, name] { lines.push_back(name); });
    }
    // The lines recorded since the last call.
    Lines Take() { return std::exchange(lines, {}); }
    // The same without the saves: a start through SwitchingToGame is counted and saved, and that save
    // lands from the worker on whichever frame it finishes.
    Lines TakeSignals() {
        Lines signals;
        for (auto& line : Take())
            if (line.rfind("saved level", 0) != 0) signals.push_back(line);
        return signals;
    }

    // Steps frames until `line` is the last recorded, waiting for the save worker every frame: on a
    // busy machine its write can take longer than any number of quick frames.
    void WaitForSave(const std::string& line) {
        auto& worker = Container().Resolve<Corvid::Saves::ISaveDiskReport>();
        EXPECT_TRUE(StepUntil(test, [&] {
            worker.WaitIdle();
            return !lines.empty() && lines.back() == line;
        }, Testing::TestEngine::FixedStep, 60)) << line;
    }

    // Steps frames until a T is open; the frames it took.
    template <class T>
    int StepUntilOpen() {
        int frames = 0;
        EXPECT_TRUE(StepUntil(test, [&] { return CurrentWindow<T>(Container()) != nullptr || (++frames, false); }));
        return frames;
    }
    // A touch on the middle of the screen straight to the game's input, under any window.
    void ProbeTap() {
        Platform::InputSystem::Current().QueuePointerDown(Platform::PointerDevice::Touchscreen, {360, 900});
        test.Step();
        Platform::InputSystem::Current().QueuePointerUp(Platform::PointerDevice::Touchscreen, {360, 900});
        test.Step();
    }
    // From home to a started level whose weapon has finished loading.
    void StartFromHome() {
        StepUntilOpen<HomeWindow>();
        Testing::Tap(test, *CurrentWindow<HomeWindow>(Container())->closeButton);
        WaitForWeaponReset();
    }
    // The weapon's reset is over once input is back: a probe tap reaches the game.
    void WaitForWeaponReset() {
        ASSERT_TRUE(StepUntil(test, [&] {
            ProbeTap();
            return !lines.empty() && lines.back() == "tap";
        }, Testing::TestEngine::FixedStep, 600));
        Take();
    }
    float Delay(float LevelSettings::*which) { return Container().Resolve<LevelBasedConfigs>().LevelSettings.*which; }

    Platform::LogCapture log;
    Testing::TempDir data;
    Testing::TestEngine test;
    Testing::ProgramBoot boot;
    Lines lines;
    Area* areaAtReadiness = nullptr;
    std::optional<Testing::SignalJournal> journal;
    std::vector<Platform::Connection> connections;
};

TEST_F(LevelLoop, FirstLaunchReachesHomeWithLevelOnePreparedAndClosingHomeStartsItDirectly) {
    StepUntilOpen<HomeWindow>();
    EXPECT_EQ(Take(), (Lines{"SwitchingToHome", "PrepareLevel 1", "LevelReadyToStart"}));
    EXPECT_EQ(State(), LevelState::Prepared);
    EXPECT_NE(Parents().Instance().CurrentArea(), nullptr);
    EXPECT_TRUE(log.Contains("Android API Level: unknown")) << "no API level on the desktop: a warning, and on to home";

    test.Step(30);
    EXPECT_EQ(Take(), Lines{}) << "home waits for the player";
    ProbeTap();
    EXPECT_EQ(Take(), Lines{}) << "input is off at home";

    Testing::Tap(test, *CurrentWindow<HomeWindow>(Container())->closeButton);
    EXPECT_EQ(Take(), Lines{"LevelStarted"}) << "no SwitchingToGame, no SkippingHome";
    EXPECT_EQ(CurrentWindow<HomeWindow>(Container()), nullptr);
    EXPECT_NE(CurrentWindow<GameWindow>(Container()), nullptr);
    EXPECT_EQ(State(), LevelState::Started);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

class DirectLevelLoop : public LevelLoop {
protected:
    DirectLevelLoop() : LevelLoop(3) {}
};

TEST_F(DirectLevelLoop, ALevelNamedOnTheCommandLineStartsFromTheHomeWindowAsAPlayersTapWould) {
    Corvid::Ui::Window<>* home = nullptr;
    ASSERT_TRUE(StepUntil(test, [&] {
        if (!home) home = CurrentWindow<HomeWindow>(Container());
        return State() == LevelState::Started;
    }));
    EXPECT_NE(home, nullptr) << "the home window was shown";
    EXPECT_EQ(CurrentWindow<HomeWindow>(Container()), nullptr);
    // The named level is saved as it is prepared; that write lands between any two of these signals.
    EXPECT_EQ(TakeSignals(), (Lines{"SwitchingToHome", "PrepareLevel 3", "LevelReadyToStart", "LevelStarted"}));
    WaitForWeaponReset();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

class OldDeviceLevelLoop : public LevelLoop {
protected:
    OldDeviceLevelLoop() : LevelLoop({}, 27) {}
};

TEST_F(OldDeviceLevelLoop, AnApiLevelBelow28DrawsTheSectorsWithTheBackupMaterialAndGoesHome) {
    StepUntilOpen<HomeWindow>();
    EXPECT_EQ(Take(), (Lines{"SwitchingToHome", "PrepareLevel 1", "LevelReadyToStart"}));
    EXPECT_TRUE(log.Contains("Android API Level: 27"));
    auto& palette = Container().Resolve<Orvane::Splotter::PaletteSettings>();
    auto* view = Container().Resolve<Orvane::Splotter::ILevelViewProvider>().Level();
    ASSERT_TRUE(view && view->HitTarget);
    test.Step();  // the target builds its sectors when it starts
    const auto& sectors = view->HitTarget->Chart().Elements();
    ASSERT_FALSE(sectors.empty());
    for (const auto& sector : sectors) EXPECT_EQ(sector->renderer->sharedMaterial, palette.chartBackupMaterial);
}

TEST_F(LevelLoop, AWinSavesTheNextLevelBeforeItsWindowAndItsButtonStartsTheNextLevel) {
    StartFromHome();
    Bus().FireWithInterfaces(LevelCompleting{});
    EXPECT_EQ(Levels().CurrentLevelNumber(), 2);
    EXPECT_EQ(CurrentWindow<GameWindow>(Container()), nullptr);
    int frames = StepUntilOpen<LevelCompletedWindow>();
    EXPECT_NEAR(frames * Testing::TestEngine::FixedStep, Delay(&LevelSettings::LevelCompleteDelay), 3 * Testing::TestEngine::FixedStep);
    WaitForSave("saved level 2");
    EXPECT_EQ(Take(), (Lines{"LevelCompleting", "ILevelEnding", "saved level 2"}));
    test.Step();
    auto* label = CurrentWindow<LevelCompletedWindow>(Container())->Owner().GetComponentInChildren<LevelLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->label->text, "Level 2") << "the number moved on at LevelCompleting";

    Testing::Tap(test, *CurrentWindow<LevelCompletedWindow>(Container())->nextButton);
    test.Step();
    // The signal's own sequence runs up to its first wait before the interface's subscribers hear it.
    EXPECT_EQ(TakeSignals(), (Lines{"LevelCompleted", "SkippingHome", "PrepareLevel 2", "LevelReadyToStart", "SwitchingToGame",
                             "ILevelEnded", "LevelStarted"}));
    EXPECT_EQ(CurrentWindow<LevelCompletedWindow>(Container()), nullptr);
    EXPECT_NE(CurrentWindow<GameWindow>(Container()), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(LevelLoop, ALossPreparesTheSameLevelAgainInANewArea) {
    StartFromHome();
    auto* playedArea = Parents().Instance().CurrentArea();
    Bus().FireWithInterfaces(LevelFailing{});
    int frames = StepUntilOpen<LevelFailedWindow>();
    EXPECT_NEAR(frames * Testing::TestEngine::FixedStep, Delay(&LevelSettings::LevelFailDelay), 3 * Testing::TestEngine::FixedStep);
    // The run score is banked as the window opens; its save lands from the worker a few frames on.
    WaitForSave("saved level 1");
    EXPECT_EQ(Take(), (Lines{"LevelFailing", "ILevelEnding", "saved level 1"}));
    EXPECT_EQ(Levels().CurrentLevelNumber(), 1);

    Testing::Tap(test, *CurrentWindow<LevelFailedWindow>(Container())->restartButton);
    test.Step();
    // The signal's own sequence runs up to its first wait before the interface's subscribers hear it.
    // The retry's own save lands from the worker whenever it is done, so saves are left out here.
    auto signals = Take();
    std::erase_if(signals, [](const std::string& line) { return line.starts_with("saved "); });
    EXPECT_EQ(signals, (Lines{"LevelFailed", "SkippingHome", "PrepareLevel 1", "LevelReadyToStart", "SwitchingToGame",
                              "ILevelEnded", "LevelStarted"}));
    EXPECT_NE(areaAtReadiness, playedArea) << "a played area is not reused";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(LevelLoop, InputStaysOffFromALevelsEndUntilTheNextWeaponReset) {
    StartFromHome();
    Bus().FireWithInterfaces(LevelCompleting{});
    ProbeTap();
    StepUntilOpen<LevelCompletedWindow>();
    ProbeTap();
    WaitForSave("saved level 2");
    EXPECT_EQ(Take(), (Lines{"LevelCompleting", "ILevelEnding", "saved level 2"}));

    Testing::Tap(test, *CurrentWindow<LevelCompletedWindow>(Container())->nextButton);
    ASSERT_TRUE(StepUntil(test, [&] { return State() == LevelState::Started; }));
    ProbeTap();
    auto started = TakeSignals();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back(), "LevelStarted") << "the new weapon is still loading: no tap yet";
    WaitForWeaponReset();
}

TEST_F(LevelLoop, AWinAndALossRequestNoInterstitial) {
    int requests = 0;
    auto requested = Bus().Subscribe<Corvid::Advertising::InterstitialAdRequested>([&] { ++requests; });
    StartFromHome();
    Bus().FireWithInterfaces(LevelCompleting{});
    StepUntilOpen<LevelCompletedWindow>();
    Testing::Tap(test, *CurrentWindow<LevelCompletedWindow>(Container())->nextButton);
    WaitForWeaponReset();
    Bus().FireWithInterfaces(LevelFailing{});
    StepUntilOpen<LevelFailedWindow>();
    Testing::Tap(test, *CurrentWindow<LevelFailedWindow>(Container())->restartButton);
    WaitForWeaponReset();
    EXPECT_EQ(Levels().CurrentLevelNumber(), 2);
    EXPECT_EQ(requests, 0) << "the loop binds no advertisement command";
}

}  // namespace
