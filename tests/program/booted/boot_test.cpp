// The program's own scenes from resources/Scenes, booted headless: "Splash" hands over to "Loader",
// whose start-up table switches to "Game" and then removes the splash.

#include <gtest/gtest.h>

#include <algorithm>

#include "flow/flow.h"
#include "flow/game_started_awaiter.h"
#include "flow/views.h"
#include "platform/canvas.h"
#include "support/program_boot.h"
#include "tools/tools.h"

namespace {

using namespace Corvid::Flow;

TEST(Boot, SplashHandsOverToLoaderWhichOpensGameAndThenRemovesTheSplash) {
    Testing::TestEngine test;
    auto& engine = test.Engine();
    Testing::ProgramBoot boot(test);

    auto loadedNames = [&] {
        std::vector<std::string> names;
        for (auto* s : engine.Scenes().LoadedScenes()) names.push_back(s->Name());
        return names;
    };
    auto splashObject = [&]() -> Platform::GameObject* {
        auto* loader = engine.Scenes().GetSceneByName(Scenes::Loader);
        return loader ? loader->FindObject("Splash") : nullptr;
    };

    std::vector<std::vector<std::string>> stages;
    Platform::Connection onGameLoaded;
    Platform::DiContainer* appContainer = nullptr;
    bool splashUpWhenGameLoaded = false, gameActiveWhenGameLoaded = false, deferredRan = false;
    for (int frame = 0; frame < 600; ++frame) {
        test.Step();
        auto names = loadedNames();
        if (stages.empty() || stages.back() != names) stages.push_back(names);
        if (!onGameLoaded.IsConnected() && boot.Container()) {
            // The container exists from the end of the frame that loaded "Loader"; StartApp comes a frame later.
            auto& container = *boot.Container();
            appContainer = &container;
            onGameLoaded = container.Resolve<Platform::SignalBus>().Subscribe<GameSceneLoaded>([&] {
                splashUpWhenGameLoaded = splashObject() && splashObject()->ActiveSelf();
                auto* active = engine.Scenes().ActiveScene();
                gameActiveWhenGameLoaded = active && active->Name() == Scenes::Game;
            });
            container.Resolve<IGameStartedAwaiter>().ExecuteAfterGameStarted([&] { deferredRan = true; });
        }
        if (deferredRan && splashObject() && !splashObject()->ActiveSelf()) break;
    }

    using Names = std::vector<std::string>;
    // "Loader" may be alone for no whole frame: when every start-up step before the switch finishes at
    // once, the unload of "Splash" and the load of "Game" land at the end of the same frame.
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages[0], Names{"Splash"});
    EXPECT_EQ(stages[1], (Names{"Splash", "Loader"}));
    EXPECT_EQ(stages.back(), (Names{"Loader", "Game"}));
    for (auto& stage : stages)
        EXPECT_FALSE(std::count(stage.begin(), stage.end(), "Splash") && std::count(stage.begin(), stage.end(), "Game"));
    EXPECT_TRUE(gameActiveWhenGameLoaded);
    EXPECT_TRUE(splashUpWhenGameLoaded) << "the splash goes only after GameSceneLoaded";
    EXPECT_TRUE(deferredRan);
    ASSERT_NE(splashObject(), nullptr);
    EXPECT_FALSE(splashObject()->ActiveSelf());

    // The authored splash: its version label and its dots were filled in when it woke.
    auto* version = splashObject()->FindChild("SplashCanvas/Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<Platform::Text>()->text, "v" + engine.App().version);
    EXPECT_NE(splashObject()->FindChild("SplashCanvas/Loading")->GetComponent<LoadingAnimation>()->loadingText, nullptr);

    // The game's pause relay: one component on an object of its own, not the utilities' events tracker.
    auto& tracker = appContainer->Resolve<Orvane::Tools::PauseTracker>();
    EXPECT_EQ(&tracker, &appContainer->Resolve<Orvane::Tools::PauseTracker>());
    EXPECT_EQ(dynamic_cast<Corvid::Utils::ApplicationEventsTracker*>(&tracker), nullptr);
    EXPECT_EQ(tracker.Owner().Components().size(), 1u);
    std::vector<bool> pauses;
    auto onPause = tracker.ApplicationPause().Subscribe([&](bool paused) { pauses.push_back(paused); });
    engine.App().SetPaused(true);
    EXPECT_EQ(pauses, std::vector<bool>{true});
}

}  // namespace
