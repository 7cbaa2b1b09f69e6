// The loop's buttons click: Tap to play, the pause button, resume, restart, Next and Retry each play
// the tap sound once through the real pointer path, and none does while the sound switch is off.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/splotter.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "level/windows/pause_window.h"
#include "ui/ui.h"
#include "support/program_boot.h"
#include "sound/sound.h"
#include "support/recording_audio.h"

namespace {

using namespace Orvane::Levels;
using Testing::CurrentWindow;
using Testing::Launch;
using Testing::StepUntil;

// One launch is carried through the whole round of the loop, and each press is judged by how many
// tap sounds the recording device gained across it. The last part repeats the pause press with
// sounds disabled, where the count must stay put.
TEST(ButtonSounds, EachButtonOfTheLoopClicksOnceAndNoneWithTheSoundOff) {
    // Declared before the launch, so it is there when the program starts and is destroyed after
    // it.
    Testing::RecordingAudioDevice device;
    Testing::TempDir data;
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& c = launch.Container();
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto started = [&] { return c.Resolve<ILevelStateProvider>().CurrentState() == LevelState::Started; };
    auto clicks = [&] {
        // A match at position 0 makes this a prefix test, and the space after the clip's name
        // keeps a clip whose name merely begins with "tap" out of the count.
        return std::count_if(device.calls.begin(), device.calls.end(),
                             [](const std::string& call) { return call.rfind("play Sounds/tap ", 0) == 0; });
    };
    auto pauseButton = [&]() -> Platform::Button* {
        auto* window = CurrentWindow<GameWindow>(c);
        if (!window) return nullptr;
        auto buttons = window->Owner().GetComponentsInChildren<PauseButton>();
        return buttons.empty() ? nullptr : buttons.front()->Owner().GetComponent<Platform::Button>();
    };
    // The rows run in this order on one program, and each needs the state the row before it left:
    // resume needs the pause window that "pause" opened, and "next" needs the level that "restart"
    // set going.
    const struct {
        const char* name;
        std::function<Platform::Button*()> button;  // once it is there to press
        int settle = 0;                             // frames to let pass first
    } presses[] = {
        {"tap to play", [&] { auto* w = CurrentWindow<HomeWindow>(c); return w ? w->closeButton : nullptr; }},
        {"pause", [&] { return started() ? pauseButton() : nullptr; }},
        {"resume", [&] { auto* w = CurrentWindow<PauseWindow>(c); return w ? w->resumeButton : nullptr; }},
        {"pause again", [&] { return pauseButton(); }, 12},  // once the closing pause window is gone
        {"restart", [&] { auto* w = CurrentWindow<PauseWindow>(c); return w ? w->restartButton : nullptr; }},
        {"next", [&] {
             // The lookup is polled, so this waits through the restart, ends the level once it has
             // started, and finds the window on a later poll.
             if (started()) bus.FireWithInterfaces(LevelCompleting{});
             auto* w = CurrentWindow<LevelCompletedWindow>(c);
             return w ? w->nextButton : nullptr;
         }},
        {"retry", [&] {
             // After Next the level has to start again before it can be failed, hence the same
             // guard.
             if (started()) bus.FireWithInterfaces(LevelFailing{});
             auto* w = CurrentWindow<LevelFailedWindow>(c);
             return w ? w->restartButton : nullptr;
         }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        launch.test.Step(press.settle);
        Platform::Button* button = nullptr;
        // The predicate also stores the button it found, so the pointer is set whenever the wait
        // succeeds.
        ASSERT_TRUE(StepUntil(launch.test, [&] { return (button = press.button()) != nullptr; }));
        // The device's record grows over the whole test, so only the difference across one press
        // means anything.
        const auto before = clicks();
        Testing::Tap(launch.test, *button);
        EXPECT_EQ(clicks(), before + 1);
    }

    c.Resolve<Corvid::Sounds::ISounds>().SoundsEnabled(false);
    Platform::Button* button = nullptr;
    ASSERT_TRUE(StepUntil(launch.test, [&] { return started() && (button = pauseButton()) != nullptr; }));
    const auto before = clicks();
    Testing::Tap(launch.test, *button);
    // The open window proves that the press landed; without this check a missed tap would pass as
    // a silent one.
    ASSERT_NE(CurrentWindow<PauseWindow>(c), nullptr);
    EXPECT_EQ(clicks(), before) << "the sound switch is off";
}

}  // namespace
