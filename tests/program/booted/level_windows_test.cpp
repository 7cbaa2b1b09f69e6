// The level loop's windows in the running game: their templates open on the game scene's root, and
// each window's own control moves the loop on once, through the real pointer path.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "level/windows/level_label.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "support/program_boot.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Levels;
using Testing::Launch;

// The level signals a window may fire, in firing order.
struct Fired {
    explicit Fired(Platform::SignalBus& bus)
        : started(bus.Subscribe<LevelStarted>([this](const LevelStarted&) { names.push_back("LevelStarted"); })),
          completed(bus.Subscribe<LevelCompleted>([this](const LevelCompleted&) { names.push_back("LevelCompleted"); })),
          failed(bus.Subscribe<LevelFailed>([this](const LevelFailed&) { names.push_back("LevelFailed"); })),
          ended(bus.Subscribe<ILevelEnded>([this](const ILevelEnded&) { names.push_back("ILevelEnded"); })) {}
    std::vector<std::string> names;
    Platform::Connection started, completed, failed, ended;
};

template <class T>
bool IsCurrent(Corvid::Ui::UiBuilder& builder) {
    for (auto* window : builder.CurrentWindows())
        if (dynamic_cast<T*>(window)) return true;
    return false;
}

struct ButtonCase {
    const char* name;
    std::vector<std::string> firedOnce;
    // Opens the window and gives back its control.
    Platform::Button* (*open)(Corvid::Ui::UiBuilder&);
    bool (*current)(Corvid::Ui::UiBuilder&);
};

TEST(LevelWindows, EachWindowsControlMovesTheLoopOnOnceAndClosesIt) {
    const ButtonCase cases[] = {
        {"home", {"LevelStarted"},
         [](Corvid::Ui::UiBuilder& b) { return b.CreateWindow<HomeWindow>().closeButton; }, &IsCurrent<HomeWindow>},
        {"completed", {"LevelCompleted", "ILevelEnded"},
         [](Corvid::Ui::UiBuilder& b) { return b.CreateWindow<LevelCompletedWindow>().nextButton; }, &IsCurrent<LevelCompletedWindow>},
        {"failed", {"LevelFailed", "ILevelEnded"},
         [](Corvid::Ui::UiBuilder& b) { return b.CreateWindow<LevelFailedWindow>().restartButton; }, &IsCurrent<LevelFailedWindow>},
    };
    Testing::TempDir data;
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& builder = launch.Container().Resolve<Corvid::Ui::UiBuilder>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes whatever the flow opened, so only this window is under the finger.
        for (auto* window : builder.CurrentWindows()) window->Close();
        launch.test.Step();
        Fired fired(launch.Container().Resolve<Platform::SignalBus>());
        auto* button = c.open(builder);
        ASSERT_NE(button, nullptr) << "the template binds the window's control";
        EXPECT_TRUE(c.current(builder));
        Testing::Tap(launch.test, *button);
        // The loop goes on after the window's own signals (a start a frame after a result).
        ASSERT_GE(fired.names.size(), c.firedOnce.size());
        EXPECT_EQ(std::vector<std::string>(fired.names.begin(), fired.names.begin() + c.firedOnce.size()), c.firedOnce);
        EXPECT_EQ(std::count(fired.names.begin(), fired.names.end(), c.firedOnce.front()), 1);
        EXPECT_FALSE(c.current(builder));
    }
}

TEST(LevelWindows, TheGameWindowOpensAndTheLabelsShowTheCurrentLevel) {
    Testing::TempDir data;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, 3);
    ASSERT_TRUE(launch.placed);
    auto& builder = launch.Container().Resolve<Corvid::Ui::UiBuilder>();
    auto& window = builder.CreateWindow<GameWindow>();
    launch.test.Step();
    auto labels = window.Owner().GetComponentsInChildren<LevelLabel>();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front()->label->text, "Level 3");
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
