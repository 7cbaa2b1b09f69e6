// The game-flow pieces: the game-started awaiter, the loading dots, the version label and the
// scene-switching commands in a real container.

#include <gtest/gtest.h>

#include "flow/commands.h"
#include "flow/flow.h"
#include "flow/game_started_awaiter.h"
#include "flow/views.h"
#include "platform/canvas.h"
#include "support/harness.h"
#include "tools/tools.h"

namespace {

using namespace Corvid::Flow;

// Checks the game-flow pieces in three settings: the awaiter on a bare signal bus, single
// components on hand-built objects, and the scene commands in a full test application. The
// component tests create an inactive object, set its fields, then activate it and step frames. The
// scene tests fire a signal bound to the command under test followed by a noting command, so a
// line in the notes shows that the sequence was released. They compare that moment with the list
// of loaded scenes. The last tests check how a splash behaves when its view is gone or was not
// there at all.
TEST(GameStartedAwaiter, QueuedActionsRunOnceInOrderAtGameSceneLoadedAndLaterOnesAtOnce) {
    Platform::SignalBus bus;
    bus.DeclareSignal<GameSceneLoaded>();
    GameStartedAwaiter awaiter(bus);
    awaiter.Initialize();

    std::vector<std::string> ran;
    awaiter.ExecuteAfterGameStarted([&] { ran.push_back("first"); });
    awaiter.ExecuteAfterGameStarted([&] {
        ran.push_back("second");
        // Queued while the queue runs: the game has started, so it runs right away.
        awaiter.ExecuteAfterGameStarted([&] { ran.push_back("from inside"); });
    });
    awaiter.ExecuteAfterGameStarted([&] { ran.push_back("third"); });
    EXPECT_TRUE(ran.empty());

    bus.Fire<GameSceneLoaded>();
    // "from inside" stands before "third" because it runs at once, in the middle of the queue, and
    // is not appended to its end.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "from inside", "third"}));

    awaiter.ExecuteAfterGameStarted([&] { ran.push_back("after"); });
    EXPECT_EQ(ran.back(), "after");
    bus.Fire<GameSceneLoaded>();  // a second firing replays nothing
    // Five entries: the three queued actions, the one added from inside and "after". A replay
    // would raise the count.
    EXPECT_EQ(ran.size(), 5u);
}

class ViewsTest : public ::testing::Test {
protected:
    // The object starts inactive so fields are set before the components wake, as a scene does it.
    Platform::GameObject& Inactive(const char* name) {
        // Created in the persistent scene, so loading or unloading other scenes does not touch it.
        auto& object = test.Engine().Scenes().Persistent().CreateObject(name);
        object.SetActive(false);
        return object;
    }
    // What a scene's container gives the views before they wake.
    template <class T>
    T& Injected(T& component) {
        // The container lasts only for this call. What it hands out has to outlive the component
        // by itself: the engine owns the time and the application, and the fixture owns the clock.
        Platform::DiContainer parts;
        parts.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
        parts.Bind<Platform::AsyncClock>().FromInstance(clock);  // the fixture's: it outlives the views' waits
        parts.Bind<Platform::Application>().FromInstance(test.Engine().App());
        parts.Inject(component);
        return component;
    }
    Testing::TestEngine test;
    // Built from the engine, so it is declared after it and destroyed before it.
    std::shared_ptr<Platform::AsyncClock> clock = std::make_shared<Platform::AsyncClock>(test.Engine());
};

TEST_F(ViewsTest, LoadingAnimationCyclesZeroToMaxDotsAndNeverShowsOneMore) {
    for (int maxDots : {2, 3}) {
        SCOPED_TRACE(maxDots);
        auto& object = Inactive("Loading");
        auto& text = object.AddComponent<Platform::Text>();
        text.text = "Loading";
        // Injection and the field assignments all come before SetActive, because the component
        // wakes there and starts working with them.
        auto& animation = Injected(object.AddComponent<LoadingAnimation>());
        animation.loadingText = &text;
        animation.maxDotsCount = maxDots;
        object.SetActive(true);

        // Reads the dots back out of the text and returns how many are visible. Each place after
        // the word is either the invisible marker or a plain dot, and together they have to make
        // maxDots. With maxDots 3 and two dots showing, the text is "Loading.." plus one marker, 2
        // + 1 = 3.
        auto visibleDots = [&] {
            std::string shown = text.text;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(shown.rfind("Loading", 0), 0u) << shown;
            int dots = 0, hidden = 0;
            // The word "Loading" is seven characters long, so the dots begin at index 7.
            for (size_t at = 7; at < shown.size();) {
                // The marker is compared as a whole and skipped by its own length, so the loop
                // does not rely on it being one character.
                if (shown.compare(at, std::string(LoadingAnimation::InvisibleDot).size(), LoadingAnimation::InvisibleDot) == 0) {
                    ++hidden;
                    at += std::string(LoadingAnimation::InvisibleDot).size();
                } else {
                    EXPECT_EQ(shown[at], '.') << shown;
                    EXPECT_EQ(hidden, 0) << "visible dots come first: " << shown;
                    ++dots;
                    ++at;
                }
            }
            EXPECT_EQ(dots + hidden, maxDots) << "the width stays constant: " << shown;
            return dots;
        };

        // Runs of equal dot counts, frame by frame, over two cycles ending mid-way through the last dots.
        std::vector<std::pair<int, int>> runs{{0, 0}};
        // A cycle has maxDots + 1 states of 30 frames each. For maxDots 2 that is 2 * 3 * 30 - 15
        // = 165 steps: five full runs and half of the sixth. For 3 it is 225.
        for (int step = 0; step < 2 * (maxDots + 1) * 30 - 15; ++step) {
            test.Step();
            int dots = visibleDots();
            EXPECT_LE(dots, maxDots);
            if (runs.back().first == dots) ++runs.back().second;
            else runs.push_back({dots, 1});
        }
        std::vector<int> order;
        for (auto& [dots, frames] : runs) order.push_back(dots);
        // For maxDots 2 this is 0, 1, 2, 0, 1, 2: after the fullest state the count falls straight
        // back to zero.
        std::vector<int> expected;
        for (int round = 0; round < 2; ++round)
            for (int d = 0; d <= maxDots; ++d) expected.push_back(d);
        EXPECT_EQ(order, expected);
        // The first and last runs are left out; the last one is cut short by the 15 frames taken
        // off above.
        for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].second, 30) << "half a second each";
        object.Destroy();
        test.Step();
    }
}

// The animation must not write back the word it woke with. After 5 frames no dot is due yet; after
// 45 frames in all, one half-second step has passed and the next, at 60, has not. The new word
// therefore carries one visible dot and one invisible one, which together make the default maximum
// of two.
TEST_F(ViewsTest, LoadingAnimationKeepsATextPutThereMidwayAndDotsItFromItsNextStep) {
    auto& object = Inactive("Loading");
    auto& text = object.AddComponent<Platform::Text>();
    text.text = "Loading";
    auto& animation = Injected(object.AddComponent<LoadingAnimation>());
    animation.loadingText = &text;
    object.SetActive(true);
    test.Step(5);
    text.text = "Загрузка";  // the translation, once the kit is loaded
    test.Step(40);           // past the next step of the dots
    EXPECT_EQ(text.text, "Загрузка." + std::string(LoadingAnimation::InvisibleDot)) << text.text;
    object.Destroy();
    test.Step();
}

TEST_F(ViewsTest, VersionLabelsShowTheirPrefixThenTheApplicationVersion) {
    // Set before the labels are activated, because they write their text during SetActive; the
    // checks below run without a step.
    test.Engine().App().version = "1.2.3";
    auto& object = Inactive("Version");
    auto& text = Inactive("Elsewhere").AddComponent<Platform::Text>();
    auto& own = object.AddComponent<Platform::Text>();
    // The label lives on another object, which stays inactive. Its text is written all the same,
    // and the Text beside the indicator is left alone.
    object.AddComponent<Orvane::Tools::VersionIndicator>(test.Engine().App()).label = &text;
    object.SetActive(true);
    EXPECT_EQ(text.text, "v1.2.3");
    EXPECT_EQ(own.text, "");  // a label named elsewhere is the one written

    auto& indicator = Inactive("Indicator");
    auto& label = indicator.AddComponent<Platform::Text>();
    // With no label named, the indicator writes to the Text on its own object.
    indicator.AddComponent<Orvane::Tools::VersionIndicator>(test.Engine().App()).prefix = "build ";
    indicator.SetActive(true);
    EXPECT_EQ(label.text, "build 1.2.3");
    Inactive("NoText").AddComponent<Orvane::Tools::VersionIndicator>(test.Engine().App());  // nothing to write to: nothing happens
}

// A switcher stores its choice under "local:Switcher" followed by its id, as the words "True" and
// "False". The stored value is applied in the first frame after activation, and a click then
// updates the listed objects, the switcher's state and the store in one call.
TEST_F(ViewsTest, EnableSwitcherRestoresTogglesAndStoresItsChoice) {
    auto& prefs = test.Engine().Prefs();
    auto& panel = Inactive("Panel");
    // The panel starts active, so finding it inactive later shows that the stored "False" was
    // applied.
    panel.SetActive(true);
    prefs.SetString("local:SwitcherFps", "False");  // switched off in an earlier run

    auto& switchObject = Inactive("Switch");
    auto& button = switchObject.AddComponent<Platform::Button>();
    auto& switcher = switchObject.AddComponent<Orvane::Tools::EnableSwitcher>(test.Engine().Prefs());
    switcher.id = "Fps";
    switcher.listToSwitch = {&panel};
    switchObject.SetActive(true);
    test.Step();  // Start
    EXPECT_FALSE(panel.ActiveSelf());
    button.Click();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(switcher.IsEnabled());
    EXPECT_EQ(prefs.GetString("local:SwitcherFps"), "True");

    // Debug-only: list and itself hidden, the store untouched.
    auto& other = Inactive("Other");
    other.SetActive(true);
    auto& debugObject = Inactive("DebugSwitch");
    auto& debugOnly = debugObject.AddComponent<Orvane::Tools::EnableSwitcher>(test.Engine().Prefs());
    debugOnly.id = "Debug";
    // Here the debug-only switcher turns off its list and its own object, and since it stores
    // nothing, no key for its id appears.
    debugOnly.onlyInDebug = true;
    debugOnly.listToSwitch = {&other};
    debugObject.SetActive(true);
    test.Step();
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_FALSE(debugObject.ActiveSelf());
    EXPECT_FALSE(prefs.HasKey("local:SwitcherDebug"));
}

// ---- Scene switching in the real container ----------------------------------------------------

struct SwitchNow {};
struct LoadInBackground {};
struct UnloadGame {};

// NoteCommand is created by the container and takes no arguments, so it reaches the notes through
// this pointer. SceneSwitchTest sets it in its constructor and clears it in its destructor, so it
// may be used only while such a fixture exists.
std::vector<std::string>* journal = nullptr;

// Stands last in each chain, so its line marks the moment the scene command before it let the
// sequence go on.
class NoteCommand final : public Corvid::Command {
protected:
    Corvid::Task<> Execute() override {
        journal->push_back("next command");
        return Corvid::Task<>::Completed();
    }
};

// Boots the real core and utility installers with one module that binds three signals to the scene
// commands. The Game and Menu scenes are registered once the application is up and are not loaded
// until a test asks; "Loader" is there from the start.
class SceneSwitchTest : public ::testing::Test {
protected:
    SceneSwitchTest()
        : app(Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<Corvid::UtilsInstaller>().Add(Module())) {
        journal = &notes;
        for (const char* name : {"Game", "Menu"})
            app.Engine().Scenes().Register(name, [name](Platform::Scene& scene) { scene.CreateObject(std::string(name) + "Root"); });
    }
    ~SceneSwitchTest() override { journal = nullptr; }

    // Static because it is called while app is being constructed in the initializer list. The
    // lambdas capture nothing, so they do not depend on the fixture.
    static Corvid::AutoInstalledModules::Factory Module() {
        return [] {
            auto module = std::make_unique<Testing::FakeModule>();
            module->install = [](Corvid::AppContainer& c) {
                auto& bus = c.Resolve<Platform::SignalBus>();
                bus.DeclareSignal<SwitchNow>();
                bus.DeclareSignal<LoadInBackground>();
                bus.DeclareSignal<UnloadGame>();
                c.BindSignalToCommand<SwitchNow>().To<SwitchToGameCommand>().To<NoteCommand>();
                c.BindSignalToCommand<LoadInBackground>().To<StartGameSceneLoadingCommand>().To<NoteCommand>();
                c.BindSignalToCommand<UnloadGame>().To<UnloadGameSceneCommand>().To<NoteCommand>();
            };
            return module;
        };
    }

    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (auto* s : app.Engine().Scenes().LoadedScenes()) names.push_back(s->Name());
        return names;
    }
    // Returns an empty string when no scene is active, so a comparison with a name simply fails.
    std::string Active() {
        auto* s = app.Engine().Scenes().ActiveScene();
        return s ? s->Name() : "";
    }

    // Declared before app and so destroyed after it, because commands write here while the
    // application runs.
    std::vector<std::string> notes;
    Testing::TestApp app;
};

TEST_F(SceneSwitchTest, SwitchToGameUnloadsOtherScenesLoadsGameMakesItActiveThenReleasesTheSequence) {
    app.Engine().Scenes().LoadSceneAsync("Menu");
    app.Step();
    ASSERT_EQ(Loaded(), (std::vector<std::string>{"Loader", "Menu"}));

    app.Bus().Fire<SwitchNow>();
    int frames = 0;
    // The cap of 60 frames turns a sequence that is not released into a failed check below instead
    // of an endless loop.
    while (notes.empty() && frames < 60) {
        app.Step();
        ++frames;
        // Active from the frame it loads (its objects start in the active scene), while the sequence still waits.
        if (app.Engine().Scenes().GetSceneByName("Game")) {
            EXPECT_EQ(Active(), "Game");
        }
    }
    EXPECT_EQ(notes, std::vector<std::string>{"next command"});
    // Menu is gone but "Loader" stays, so the switch does not unload the scene the application
    // started with.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Loader", "Game"}));
    EXPECT_EQ(Active(), "Game");
    // Menu's unload, Game's load, then a 0.1 s wait in game time before the load is seen as done.
    EXPECT_GE(frames, 6);
    // At 60 frames a second the 0.1 s wait takes six frames, which leaves up to three for the
    // unload, the load and noticing the result.
    EXPECT_LE(frames, 9);
}

TEST_F(SceneSwitchTest, StartGameSceneLoadingLetsTheSequenceGoOnAtOnce) {
    app.Bus().Fire<LoadInBackground>();
    // Checked before any step: the sequence has gone on although Game is not in the list of loaded
    // scenes yet.
    EXPECT_EQ(notes, std::vector<std::string>{"next command"});
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Loader"});
    app.Step(10);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Loader", "Game"}));
    EXPECT_EQ(Active(), "Game");
}

TEST_F(SceneSwitchTest, UnloadGameHoldsUntilTheGameSceneIsGoneAndPassesWhenThereIsNone) {
    app.Bus().Fire<UnloadGame>();  // nothing to unload: released at once
    EXPECT_EQ(notes.size(), 1u);

    app.Bus().Fire<LoadInBackground>();
    app.Step(10);
    // Emptied so that the next checks concern only the unload fired below; both earlier sequences
    // have left a line.
    notes.clear();
    app.Bus().Fire<UnloadGame>();
    EXPECT_TRUE(notes.empty());
    app.Step(2);  // the unload finishes at the end of the first frame; the routine sees it on the next
    EXPECT_EQ(notes, std::vector<std::string>{"next command"});
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Loader"});
}

// Counts what the splash asks of it, into a counter that outlives the view.
class CountingSplashView final : public SplashView {
public:
    int* calls = nullptr;
    void Init() override { ++*calls; }
    // The callback is ignored, here as in Remove: the test only counts how often the view is
    // asked.
    void Show(std::function<void()>, float) override { ++*calls; }
    void Remove(std::function<void()>, float) override { ++*calls; }
};

TEST_F(SceneSwitchTest, ASplashWhoseViewWentWithItsSceneAsksNothingOfIt) {
    int calls = 0;
    app.Engine().Scenes().Register("Covered", [&calls](Platform::Scene& scene) {
        scene.CreateObject("View").AddComponent<CountingSplashView>().calls = &calls;
    });
    app.Engine().Scenes().LoadSceneAsync("Covered");
    app.Step();
    Splash splash(app.Engine().Scenes());
    splash.Init();
    splash.Show(0.5f);
    EXPECT_NE(splash.View(), nullptr);
    // One call from Init and one from Show. After the scene is gone Remove has to leave the count
    // at two.
    EXPECT_EQ(calls, 2);
    app.Engine().Scenes().UnloadSceneAsync("Covered");
    app.Step(2);
    // Nobody tells the splash that its view went away; it has to stop handing out the view by
    // itself.
    EXPECT_EQ(splash.View(), nullptr);
    splash.Remove(0.5f);
    EXPECT_EQ(calls, 2);
}

// Only "Loader" is loaded and it holds no splash view, so Init warns. Remove then has nothing to
// act on and must still return normally.
TEST_F(SceneSwitchTest, SplashWithoutAViewWarnsAndStaysQuiet) {
    Platform::LogCapture log;
    Splash splash(app.Engine().Scenes());
    splash.Init();
    splash.Remove(0.9f);
    EXPECT_EQ(splash.View(), nullptr);
    EXPECT_TRUE(log.Contains("No splash view in the loaded scenes"));
}

}  // namespace
