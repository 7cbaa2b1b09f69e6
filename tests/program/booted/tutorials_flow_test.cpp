// The tutorials in the whole program, with the fixture levels' "tutorials_levels": level 6 opens the
// colour-mix window, which holds the level's start (no weapon, no input) until the player closes it;
// level 1's tap hint goes with the first tap and stays gone in the next launch.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "game/weapon/weapon_flow.h"
#include "game/weapon/weapon.h"
#include "input/input.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "support/program_boot.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Levels;
using Testing::CurrentWindow;
using Testing::StepUntil;
using Orvane::Splotter::MixTutorialWindow;
using Lines = std::vector<std::string>;

// Boots the whole program on the fixture levels, as many times as a test asks. Boot replaces the
// engine and the program, while the data directory, the log and `lines` stay, so a second boot is
// a new launch by the same player. What the program signals is gathered in `lines`, whose order
// the tests compare.
class TutorialsInTheProgram : public ::testing::Test {
protected:
    void Boot(std::optional<int> startLevel = {}) {
        // The old launch is taken down from the outside in: first the subscriptions to the
        // program's signals, then the program, then the engine it runs on. The next engine is made
        // only after that, on the same data directory.
        connections.clear();
        journal.reset();
        boot.reset();
        test.reset();
        test = std::make_unique<Testing::TestEngine>(Testing::LevelFixture::Shared(), data.Path());
        boot = std::make_unique<Testing::ProgramBoot>(*test, "", Splotter::ProgramModules(), startLevel);
        // The container appears only after some frames, and Bus() dereferences it, so nothing can
        // be subscribed before this wait ends.
        ASSERT_TRUE(StepUntil(*test, [&] { return boot->Container() != nullptr; }));
        journal.emplace(Bus());
        journal->On<LevelStarted>([this] { lines.push_back("LevelStarted"); });
        // Taps in a row count as one entry, because the probes below tap as often as they need to.
        // LevelStarted followed by three taps gives {"LevelStarted", "tap"}, so the expected lists
        // do not depend on the number of probes.
        connections.push_back(Container().Resolve<Orvane::Input::IInputProvider>().OnTap().Subscribe([this](glm::vec2) {
            if (lines.empty() || lines.back() != "tap") lines.push_back("tap");
        }));
    }

    Platform::DiContainer& Container() { return *boot->Container(); }
    Platform::SignalBus& Bus() { return Container().Resolve<Platform::SignalBus>(); }
    Orvane::Splotter::Weapon* Weapon() { return Orvane::Splotter::CurrentWeapon(Container().Resolve<Orvane::Splotter::ILevelViewProvider>()); }

    // A touch on the playfield, straight to the game's input under any window.
    void ProbeTap() {
        Platform::InputSystem::Current().QueuePointerDown(Platform::PointerDevice::Touchscreen, {360, 900});
        test->Step();
        Platform::InputSystem::Current().QueuePointerUp(Platform::PointerDevice::Touchscreen, {360, 900});
        test->Step();
    }
    // Taps again and again until one is heard, since input may come on only after a while. Call it
    // when the last entry is not already "tap": an older one would satisfy it at once. Each try
    // spends two frames of its own besides those StepUntil runs.
    bool TapReachesTheGame() {
        return StepUntil(*test, [&] {
            ProbeTap();
            return !lines.empty() && lines.back() == "tap";
        }, Testing::TestEngine::FixedStep, 600);
    }
    // The `true` takes in inactive objects too. The hidden tap hint is found this way and then
    // asked whether it is active.
    template <class T>
    T* Part(Corvid::Ui::Window<>& window) { return window.Owner().GetComponentInChildren<T>(true); }
    static Platform::GameObject* Child(Platform::GameObject& root, const std::string& path) { return root.FindChild(path); }

    // The order of these members matters: they are destroyed from the last to the first, so
    // subscriptions go before the program, the program before its engine, and the engine before
    // the data directory. Boot keeps the same order by hand.
    Platform::LogCapture log;
    Testing::TempDir data;
    std::unique_ptr<Testing::TestEngine> test;
    std::unique_ptr<Testing::ProgramBoot> boot;
    Lines lines;
    std::optional<Testing::SignalJournal> journal;
    std::vector<Platform::Connection> connections;
};

TEST_F(TutorialsInTheProgram, MixTutorialHoldsTheLevelStartAndInputUntilItHasClosed) {
    Boot(6);  // the fixture config: a mix tutorial for blue and the tip "tip_mix_to_clear" on level 6
    ASSERT_TRUE(StepUntil(*test, [&] { return CurrentWindow<MixTutorialWindow>(Container()) != nullptr; }));
    auto& mix = *CurrentWindow<MixTutorialWindow>(Container());
    // Closing is written into the same list as the taps, which lets the final comparison show that
    // no tap got through before the window had closed.
    connections.push_back(mix.Closed().Subscribe([this] { lines.push_back("mix closed"); }));
    auto* game = CurrentWindow<GameWindow>(Container());
    ASSERT_NE(game, nullptr) << "the game window opens first, the tutorial over it";
    EXPECT_LT(game->Owner().SiblingIndex(), mix.Owner().SiblingIndex());

    // What it shows: blue with the mixes that help on this level (yellow is on it, red is not), and
    // the level's tip as the title.
    auto tint = [&](const std::string& path) { return Child(mix.Owner(), path)->GetComponent<Platform::Image>()->color; };
    // Turns 0xRRGGBB into an opaque colour with channels from 0 to 1. 0x2A64E0 splits into 42, 100
    // and 224, which gives about 0.165, 0.392 and 0.878.
    auto hex = [](unsigned rgb) { return glm::vec4(float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255, 1); };
    EXPECT_EQ(tint("Card/Mix1/First"), hex(0x2A64E0));
    EXPECT_EQ(tint("Card/Mix1/Second"), hex(0xF7D34A)) << "yellow + blue";
    EXPECT_EQ(tint("Card/Mix1/Result"), hex(0x6BD99A)) << "= green";
    EXPECT_EQ(tint("Card/Mix2/Second"), hex(0xD8D8D8)) << "blue + red is not taught: no red ball or sector here";
    EXPECT_EQ(mix.tutorialText->text, "No blue ball? Paint blue with yellow, then clear the green");
    EXPECT_TRUE(mix.tutorialText->Owner().ActiveSelf());
    auto* tip = Part<Orvane::Splotter::TutorialView>(*game);
    ASSERT_NE(tip, nullptr);
    // Without this frame the tip could be hidden merely because it had not started yet, and the
    // next check would pass for the wrong reason.
    test->Step();  // the game window's parts start
    EXPECT_FALSE(tip->IsShowing()) << "the tip is in the window, not floating over the level";
    EXPECT_FALSE(Part<Orvane::Splotter::TapHint>(*game)->Owner().ActiveSelf()) << "no tap hint beyond level 1";

    // Held: long after the weapon would have loaded, it has not, and taps do not reach the game.
    for (int i = 0; i < 60; ++i) ProbeTap();
    // The sixty probes have run 120 frames by now. The weapon has been made but is not loaded, so
    // it is the loading that waits, not the building of the level.
    ASSERT_NE(Weapon(), nullptr);
    EXPECT_FALSE(Weapon()->Ready()) << "the weapon's reset waits for the window";
    // LevelStarted has already been fired with the window open: the hold comes after that signal,
    // and none of the probes was heard.
    ASSERT_EQ(lines, Lines{"LevelStarted"});

    Testing::Tap(*test, *mix.closeButton);
    EXPECT_TRUE(StepUntil(*test, [&] { return Weapon()->Ready(); })) << "closed: the weapon loads";
    ASSERT_TRUE(TapReachesTheGame());
    EXPECT_EQ(lines, (Lines{"LevelStarted", "mix closed", "tap"}));
    EXPECT_EQ(CurrentWindow<MixTutorialWindow>(Container()), nullptr);
}

// Configured where mixing cannot win (level 9: mixes locked; level 7: no ball of any mix's result),
// the mix tutorial stays shut and the level's tip floats as on any other level.
TEST(TutorialsWhereMixingDoesNotWin, TheMixTutorialStaysShutAndTheTipShows) {
    Testing::TempDir remote;
    const auto document = remote.Path() / "remote.json";
    // The value of "tutorials_levels" is itself JSON packed in a string, hence the escaped quotes
    // inside the raw literals. The stream is a temporary, so the file is written out and closed at
    // the end of this statement, before a launch reads it.
    std::ofstream(document) << R"({"parameters": {"tutorials_levels": "{\"Tutorials\": [{\"LevelNumber\": 7, \"TipKey\": \"tip_discolor\"},)"
                               R"( {\"LevelNumber\": 9, \"TipKey\": \"tip_erase\"}], \"MixTutorials\": [{\"LevelNumber\": 7, \"MainColor\": \"blue\"},)"
                               R"( {\"LevelNumber\": 9, \"MainColor\": \"blue\"}]}"}})";
    for (int level : {7, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Testing::TempDir data;
        Testing::Launch launch(data.Path(), document.string(), Testing::TestEngine::FixedStep, level);
        ASSERT_TRUE(launch.placed);
        // A mix tutorial that had opened would keep the weapon from getting ready, and this loop
        // does nothing to close one.
        ASSERT_TRUE(StepUntil(launch.test, [&] {
            auto* weapon = Orvane::Splotter::CurrentWeapon(launch.Container().Resolve<Orvane::Splotter::ILevelViewProvider>());
            return weapon && weapon->Ready();
        })) << "the level start is not held";
        launch.test.Step(2);  // the game window's parts start
        EXPECT_EQ(CurrentWindow<MixTutorialWindow>(launch.Container()), nullptr);
        // The window would stay shut just as well if the document had not been read. This line in
        // the log shows that the tutorial was configured and then turned down.
        EXPECT_TRUE(launch.log.Contains("No mix of blue helps win this level; the mix tutorial is not shown"));
        auto* game = CurrentWindow<GameWindow>(launch.Container());
        ASSERT_NE(game, nullptr);
        auto* tip = game->Owner().GetComponentInChildren<Orvane::Splotter::TutorialView>(true);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->IsShowing()) << "the tip is not kept for a window that does not open";
    }
}

TEST_F(TutorialsInTheProgram, LevelsWithoutAMixTutorialStartWithoutTheWindow) {
    Boot(2);  // a tip and no mix tutorial
    ASSERT_TRUE(StepUntil(*test, [&] { return CurrentWindow<GameWindow>(Container()) != nullptr; }));
    test->Step(2);
    auto* tip = Part<Orvane::Splotter::TutorialView>(*CurrentWindow<GameWindow>(Container()));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsShowing());
    EXPECT_EQ(tip->label->text, "Hit each sector with a ball of its colour");
    ASSERT_TRUE(TapReachesTheGame());
    EXPECT_EQ(lines, (Lines{"LevelStarted", "tap"}));
    // Looks at the log because a window that was loaded and quickly closed would leave nothing to
    // find on screen by now.
    EXPECT_FALSE(log.Contains("loading UI/MixTutorialWindow"));
}

TEST_F(TutorialsInTheProgram, TapHintOnLevelOneGoesWithTheFirstTapAndStaysGoneInTheNextLaunch) {
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        // No level is passed, so each launch waits at the home window. The second one gets a new
        // engine on the same directory and can know of the first tap only from what was saved
        // there.
        Boot();
        ASSERT_TRUE(StepUntil(*test, [&] { return CurrentWindow<HomeWindow>(Container()) != nullptr; }));
        // Still level 1 on the second launch, as nothing was won in the first. The hint's absence
        // there is therefore due to the saved tap, not to a later level.
        ASSERT_EQ(Container().Resolve<ILevelProvider>().CurrentLevelNumber(), 1);
        Testing::Tap(*test, *CurrentWindow<HomeWindow>(Container())->closeButton);
        ASSERT_TRUE(StepUntil(*test, [&] { return CurrentWindow<GameWindow>(Container()) != nullptr; }));
        test->Step(2);
        auto* hint = Part<Orvane::Splotter::TapHint>(*CurrentWindow<GameWindow>(Container()));
        ASSERT_NE(hint, nullptr);
        // Active on launch 1, hidden on launch 2 before any tap has been made in it.
        EXPECT_EQ(hint->Owner().ActiveSelf(), launch == 1);
        if (launch == 1) {
            EXPECT_EQ(hint->label->text, "Tap to shoot");
        }
        ASSERT_TRUE(TapReachesTheGame());
        EXPECT_FALSE(hint->Owner().ActiveSelf());
        EXPECT_EQ(test->Engine().Prefs().GetString("local:tap_tutorial"), "True");
        // Boot does not empty the list, so without this the second launch would begin with the
        // first one's entries, the last of them a tap.
        lines.clear();
    }
}

}  // namespace
