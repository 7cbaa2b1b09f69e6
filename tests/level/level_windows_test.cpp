// The level windows and their commands over the test window templates, whose fader finishes only
// when told: a window's exit animation is still running while the player presses again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "level/state/level_signals.h"
#include "level/windows/level_windows.h"
#include "level/windows/window_commands.h"
#include "ui/ui_app.h"

namespace {

using namespace Orvane::Levels;
using UiTesting::ManualFader;

// Presses and closes level windows whose animations stand still until the test calls Finish, and
// checks which signals come out. The windows fire on the fixture's own bus, bound in the
// container, and the subscriptions note the signal names in fired. A test can so put a second
// press or close between the first one and the end of the exit animation. The last test runs the
// open and close commands against the same window builder.
class LevelWindowsTest : public ::testing::Test {
protected:
    LevelWindowsTest() {
        RegisterLevelWindows(ui.registry);
        DeclareLevelSignals(bus);
        ui.container.Bind<Platform::SignalBus>().FromInstance(bus);
        ui.AddRoot();
        connections.push_back(bus.Subscribe<LevelStarted>([this] { fired.push_back("LevelStarted"); }));
        connections.push_back(bus.Subscribe<LevelCompleted>([this] { fired.push_back("LevelCompleted"); }));
        connections.push_back(bus.Subscribe<LevelFailed>([this] { fired.push_back("LevelFailed"); }));
        // A completed or failed level is noted twice, by its own type and then by this interface,
        // hence the two names expected for one press.
        connections.push_back(bus.Subscribe<ILevelEnded>([this] { fired.push_back("ILevelEnded"); }));
    }
    template <class T>
    Corvid::Ui::Window<>* Current() {
        for (auto* window : ui.Builder().CurrentWindows())
            if (dynamic_cast<T*>(window)) return window;
        return nullptr;
    }
    static void Press(Platform::Button& button) {
        button.OnPointerDown({0, 0});
        button.OnPointerUp({0, 0}, true);
    }

    UiTesting::UiApp ui;
    Platform::SignalBus bus;
    std::vector<std::string> fired;
    std::vector<Platform::Connection> connections;
};

struct PressTwice {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and receive the
    // builder as an argument.
    Platform::Button* (*open)(Corvid::Ui::UiBuilder&);
    std::vector<std::string> firedOnce;
};

TEST_F(LevelWindowsTest, ASecondPressDuringTheExitAnimationMovesTheLoopOnNoFurther) {
    const PressTwice cases[] = {
        {"home", [](Corvid::Ui::UiBuilder& b) { return b.CreateWindow<HomeWindow>().closeButton; }, {"LevelStarted"}},
        {"completed", [](Corvid::Ui::UiBuilder& b) { return b.CreateWindow<LevelCompletedWindow>().nextButton; },
         {"LevelCompleted", "ILevelEnded"}},
        {"failed", [](Corvid::Ui::UiBuilder& b) { return b.CreateWindow<LevelFailedWindow>().restartButton; },
         {"LevelFailed", "ILevelEnded"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        auto* button = c.open(ui.Builder());
        ASSERT_NE(button, nullptr);
        // The fader is looked up on the parent of the button's object, so the templates must keep
        // these buttons directly under the object that fades.
        auto* fader = button->Owner().Parent()->GetComponent<ManualFader>();
        // Ends the entrance, so that whatever is pending after the press belongs to the exit.
        fader->Finish();  // on screen
        Press(*button);
        EXPECT_EQ(fired, c.firedOnce);
        // Proves that the second press falls within the exit; with nothing pending it would not
        // test that moment at all.
        ASSERT_FALSE(fader->pending.empty()) << "the exit animation is running";
        Press(*button);
        EXPECT_EQ(fired, c.firedOnce) << "a second press while it goes away";
        fader->Finish();
    }
}

TEST_F(LevelWindowsTest, ClosingTheHomeWindowAgainDuringItsExitStartsNoSecondLevel) {
    auto& home = ui.Builder().CreateWindow<HomeWindow>();
    auto& fader = *home.Owner().GetComponent<ManualFader>();
    fader.Finish();
    home.Close();
    // Close is called directly, so the guard against a second LevelStarted has to be in the window
    // and not just in its button.
    home.Close();
    EXPECT_EQ(fired, std::vector<std::string>{"LevelStarted"});
    fader.Finish();
    EXPECT_EQ(fired, std::vector<std::string>{"LevelStarted"});
}

TEST_F(LevelWindowsTest, OpeningAnOpenWindowOrClosingAMissingOneDoesNothingAndCompletesAtOnce) {
    Corvid::AppContainer container;
    container.Bind<Corvid::Ui::UiBuilder>().FromInstance(ui.Builder());
    // Asks for completion straight after Run with no frame in between, so a command still waiting
    // for an animation would give false.
    auto run = [&](auto command) { return static_cast<Corvid::ICommand&>(*command).Run().IsDone(); };

    EXPECT_TRUE(run(container.Instantiate<CloseWindowCommand<GameWindow>>())) << "none open";
    EXPECT_TRUE(run(container.Instantiate<WindowCreationWrapper<GameWindow>>()));
    auto* first = Current<GameWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(run(container.Instantiate<WindowCreationWrapper<GameWindow>>()));
    EXPECT_EQ(ui.Builder().CurrentWindows().size(), 1u) << "no second game window";
    EXPECT_TRUE(run(container.Instantiate<CloseWindowCommand<GameWindow>>()));
    EXPECT_EQ(Current<GameWindow>(), nullptr);
}

}  // namespace
