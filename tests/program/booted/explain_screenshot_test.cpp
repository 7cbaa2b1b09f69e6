// The game explaining itself, in the whole program and drawn off-screen with the OpenGL backend at
// both phone sizes: a miss names itself until the failed window gives the reason, each completion
// mode's goal line sits at the top clear of the disc (with its ball counter counting down), and a
// first-time tip shows once and never after a relaunch. SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "game/autoplay/shot_forecast.h"
#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "game/hits/level_loss_reason.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_flow.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "support/program_boot.h"
#include "support/screenshot.h"
#include "tools/tools.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Splotter;
using Testing::CurrentWindow;
using Testing::Descendant;
using Testing::Launch;
using Testing::StepUntil;
using Orvane::Levels::GameWindow;
using Orvane::Levels::LevelFailedWindow;

// The helpers here lean on one another in a set order. OpenBackend comes first because its result
// decides whether a test is skipped. Boot fills `launch`, Playing steps it to a usable level, and
// AtPhoneSizes draws frames that Drawn and the two readability checks then read back. Drawn
// dereferences `renderer`, so it must run after Take has made one, in practice inside the callback
// given to AtPhoneSizes.
class ExplainScreens : public ::testing::Test {
protected:
    // The renderer is built over *backend, so it has to go first. The launch is still alive at
    // this point and goes when the fixture itself is destroyed.
    void TearDown() override {
        renderer.reset();
        backend.reset();
    }

    // The launch works on the fixture's own data folder, so a later Launch made over data.Path()
    // finds whatever this one saved. The result says whether the launch was placed, and tests
    // assert it before going on.
    bool Boot(int level) {
        launch = std::make_unique<Launch>(data.Path(), "", Testing::TestEngine::FixedStep, level);
        return launch->placed;
    }
    Platform::DiContainer& Container() { return launch->Container(); }
    // Looked up afresh on each call and possibly null, which is why Playing tests the pointer
    // before asking whether the weapon is ready.
    Weapon* TheWeapon() { return CurrentWeapon(Container().Resolve<ILevelViewProvider>()); }
    // Steps the game until the weapon exists and is ready and the game window is open, all at the
    // same step.
    bool Playing() {
        const bool playing = StepUntil(launch->test, [&] {
            auto* weapon = TheWeapon();
            return weapon && weapon->Ready() && CurrentWindow<GameWindow>(Container());
        });
        // When the wait runs out, the program's logged errors become test failures, so the cause
        // shows beside the bare false result.
        if (!playing)
            for (auto& line : launch->log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << line;
        return playing;
    }

    // The old renderer and backend are released, in that order, before the new backend is created,
    // so two never exist together. False means Create gave nothing, which the tests treat as a
    // machine without OpenGL when it happens at their start.
    bool OpenBackend(glm::ivec2 size) {
        renderer.reset();
        backend.reset();
        backend = Platform::GlRenderBackend::Create({"test", size.x, size.y, true});
        return backend != nullptr;
    }
    // The renderer is kept in the fixture after the shot because Drawn reads its last frame. A new
    // shot replaces it, and the earlier frame can no longer be read.
    void Take(const std::string& name) {
        renderer = std::make_unique<Platform::FrameRenderer>(*backend);
        ASSERT_FALSE(Testing::Shoot(*backend, *renderer, out.Path(), name).data.empty()) << "a PNG was written";
    }
    // Each size in turn: `check` runs on the frame drawn at that size.
    void AtPhoneSizes(const std::string& name, const std::function<void()>& check) {
        // Both sizes have the same 9:16 shape, the second at half the scale. The name "miss" gives
        // miss_720x1280.png and then miss_360x640.png. The smaller backend stays open when the
        // loop ends.
        for (glm::ivec2 size : {glm::ivec2{720, 1280}, glm::ivec2{360, 640}}) {
            const std::string file = name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
            SCOPED_TRACE(file);
            ASSERT_TRUE(OpenBackend(size));
            Take(file);
            check();
        }
    }

    // The defaults describe an object that was not in the frame: an empty rectangle, zero alpha
    // and `drawn` false. Callers check `drawn` before trusting the rectangle.
    struct Drawing {
        Platform::UiRect rect{};
        float alpha = 0.0f;
        bool drawn = false;
    };
    // Finds the object by identity, not by name, among the UI items of the last frame, and returns
    // the first match. The rectangle is therefore where the object was really drawn at the current
    // size.
    Drawing Drawn(const Platform::GameObject& object) const {
        for (auto& item : renderer->LastFrame().ui)
            if (&item.graphic->Owner() == &object) return {item.screenRect, item.color.a, true};
        return {};
    }
    // The disc's top edge on screen, where the game camera shows it.
    float DiscTop() {
        // Screen y grows upwards here, so a thing lies above the disc when its lower edge,
        // rect.min.y, is greater than this value. The result depends on the size being drawn, so
        // it is worked out anew for each check.
        auto* target = Container().Resolve<ILevelViewProvider>().Level()->HitTarget;
        return Platform::Camera::Main()->WorldToScreenPoint(target->TopChartPoint()).y;
    }
    // Drawn whole on screen, shown, and above the disc.
    void ExpectReadableAboveTheDisc(const Platform::GameObject& object) {
        auto d = Drawn(object);
        // The fatal assertion leaves the helper at once, so the checks below never judge the empty
        // rectangle of an object that was not drawn.
        ASSERT_TRUE(d.drawn) << object.Name() << " was not drawn";
        EXPECT_GT(d.alpha, 0.9f) << object.Name() << " fully shown";
        EXPECT_GE(d.rect.min.x, 0.0f);
        EXPECT_LE(d.rect.max.x, Platform::Screen::Width());
        EXPECT_LE(d.rect.max.y, Platform::Screen::Height());
        EXPECT_GT(d.rect.min.y, DiscTop()) << object.Name() << " from " << d.rect.min.y << " covers the disc's top at " << DiscTop();
    }
    // Drawn whole on screen, shown, and above or below the disc.
    void ExpectReadableClearOfTheDisc(const Platform::GameObject& object) {
        auto d = Drawn(object);
        ASSERT_TRUE(d.drawn) << object.Name() << " was not drawn";
        EXPECT_GT(d.alpha, 0.9f) << object.Name() << " fully shown";
        EXPECT_GE(d.rect.min.x, 0.0f);
        EXPECT_GE(d.rect.min.y, 0.0f);
        EXPECT_LE(d.rect.max.x, Platform::Screen::Width());
        auto* target = Container().Resolve<ILevelViewProvider>().Level()->HitTarget;
        const float bottom = Platform::Camera::Main()->WorldToScreenPoint(target->BottomChartPoint()).y;
        // Either side will do: the lower edge above the disc's top, or the upper edge below its
        // bottom. With a disc from 300 to 900, a label from 200 to 260 passes and one from 280 to
        // 320 fails.
        EXPECT_TRUE(d.rect.min.y > DiscTop() || d.rect.max.y < bottom)
            << object.Name() << " from " << d.rect.min.y << " to " << d.rect.max.y << " meets the disc (" << bottom << " to " << DiscTop() << ")";
    }
    static std::string TextOf(Platform::GameObject& root, const std::string& name) {
        auto* object = Descendant(root, name);
        auto* text = object ? object->GetComponent<Platform::Text>() : nullptr;
        return text ? text->text : "(no text " + name + ")";
    }
    // Searches the objects in the "Game" scene that carry a MissExplanation, not every object
    // there. It returns a reference, so it throws when none has the name, and the test framework
    // reports that as a failure.
    Platform::GameObject& SceneObject(const std::string& name) {
        auto* scene = launch->test.Engine().Scenes().GetSceneByName("Game");
        for (auto* found : scene->FindComponents<MissExplanation>())
            if (found->Owner().Name() == name) return found->Owner();
        throw std::runtime_error("no " + name + " in the game scene");
    }

    // Members are destroyed in reverse order, so the renderer, backend and launch are gone before
    // the two folders they use.
    Testing::TempDir data, out;
    std::unique_ptr<Launch> launch;
    std::unique_ptr<Platform::GlRenderBackend> backend;
    std::unique_ptr<Platform::FrameRenderer> renderer;
};

// Runs in two halves. First a real miss is followed from the collision signal through the flash,
// the camera shake and the on-screen sentence to the failed window. Then that window is rebuilt
// with each loss reason put in by hand, to check its wording and layout.
TEST_F(ExplainScreens, AMissNamesItselfUntilTheFailedWindowGivesTheReasonForEachCause) {
    if (!OpenBackend({720, 1280})) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    ASSERT_TRUE(Boot(1));
    auto& reason = Container().Resolve<LevelLossReason>();
    ASSERT_TRUE(Playing());

    // A purple ball on level 1 (no mixing yet) misses whatever sector it meets.
    auto& bus = Container().Resolve<Platform::SignalBus>();
    // The handler keeps a copy of the signal. It is asserted straight after Fire with no step
    // between, so the whole chain from collision to strike has to run inside that call.
    std::optional<SectorStruck> struck;
    auto seen = bus.Subscribe<SectorStruck>([&](const SectorStruck& s) { struck = s; });
    bus.Fire(BulletCollision{"purple", 1.0f});
    ASSERT_TRUE(struck.has_value());
    ASSERT_EQ(struck->result, HitResult::Fail);
    // Which sector is met depends on where the disc stands, so the expected sentence is built from
    // the signal. A green sector would give "Purple does not match green".
    const std::string colour = struck->SectorColor;
    const std::string sentence = "Purple does not match " + colour;
    ASSERT_TRUE(reason.Loss().has_value()) << "the game keeps the miss as the reason";
    EXPECT_EQ(reason.Loss()->cause, LossCause::WrongColour);
    EXPECT_EQ(reason.Loss()->BulletColor, "purple");
    EXPECT_EQ(reason.Loss()->SectorColor, colour);

    auto& miss = SceneObject("MissExplanation");
    // Counts the miss flashes still alive. The persistent scene is added to the loaded ones by
    // hand so that an effect placed there is counted too, and each matching effect adds one.
    auto flashes = [&] {
        int playing = 0;
        auto& scenes = launch->test.Engine().Scenes();
        std::vector<Platform::Scene*> all = scenes.LoadedScenes();
        all.push_back(&scenes.Persistent());
        for (auto* scene : all)
            for (auto* effect : scene->FindComponents<TintedBurstEffect>())
                playing += effect->effectId.effectType == EffectType::MissFlash && !effect->IsDespawned();
        return playing;
    };
    // No step has run since the collision, so the flash must already exist when Fire returns.
    EXPECT_EQ(flashes(), 1) << "the ball flashes where it missed";
    launch->test.Step(3);
    auto& cameras = Container().Resolve<Orvane::IProvider<GameCamerasController>>().Instance();
    EXPECT_EQ(cameras.CurrentCameraType(), CameraType::End);
    EXPECT_TRUE(cameras.CurrentCamera()->IsShaking()) << "the end camera shakes for the miss";
    launch->test.Step(17);  // the game window has gone with the level's end
    EXPECT_EQ(CurrentWindow<GameWindow>(Container()), nullptr);
    EXPECT_TRUE(miss.GetComponent<MissExplanation>()->IsShowing());
    EXPECT_EQ(TextOf(miss, "Label"), sentence);
    AtPhoneSizes("miss", [&] { ExpectReadableAboveTheDisc(*Descendant(miss, "Label")); });

    ASSERT_TRUE(StepUntil(launch->test, [&] { return CurrentWindow<LevelFailedWindow>(Container()) != nullptr; }));
    launch->test.Step(30);  // past the entrance
    EXPECT_FALSE(miss.GetComponent<MissExplanation>()->IsShowing()) << "the window repeats it; the line under it goes";

    // The failed window's line for each cause, in the language that has the longest.
    struct Row {
        const char* name;
        Platform::SystemLanguage language;
        std::optional<LevelLoss> loss;
        std::string line;  // empty: the line is off
    };
    // The first row reuses the sentence from the real miss, so the window must word it exactly as
    // the line in the scene did. Dead-end rows leave the ball colour empty because their sentence
    // names just the sector. Colour ids stay English, and the expected lines show them translated:
    // "orange" becomes "pomarańczowy".
    const Row rows[] = {
        {"wrong_colour", Platform::SystemLanguage::English, LevelLoss{LossCause::WrongColour, "purple", colour}, sentence},
        {"dead_end", Platform::SystemLanguage::English, LevelLoss{LossCause::DeadEnd, "", "green"}, "No ball left can clear the green sector"},
        {"out_of_balls", Platform::SystemLanguage::English, LevelLoss{LossCause::OutOfBalls}, "Out of balls"},
        {"dead_end_Polish", Platform::SystemLanguage::Polish, LevelLoss{LossCause::DeadEnd, "", "orange"},
         "Żadna z pozostałych kul nie usunie sektora w kolorze „pomarańczowy”"},
        {"dead_end_Russian", Platform::SystemLanguage::Russian, LevelLoss{LossCause::DeadEnd, "", "purple"},
         "Ни один из оставшихся шаров не уберёт фиолетовый сектор"},
        {"no_reason", Platform::SystemLanguage::English, std::nullopt, ""},
    };
    auto& builder = Container().Resolve<Corvid::Ui::UiBuilder>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Language and reason are both in place before the window is created, so it starts out
        // with the row's values.
        Container().Resolve<Corvid::Localization::L10n>().SwitchLanguageTo(row.language);
        reason.Replace(row.loss);
        // The previous window gets 30 steps to leave before the next is made, and the new one gets
        // 30 more to finish its entrance before it is measured.
        for (auto* window : builder.CurrentWindows()) window->Close();
        launch->test.Step(30);
        auto& failed = builder.CreateWindow<LevelFailedWindow>();
        launch->test.Step(30);
        auto* line = Descendant(failed.Owner(), "reason");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetComponent<Platform::Text>()->text, row.line);
        AtPhoneSizes(std::string("failed_") + row.name, [&] {
            auto d = Drawn(*line);
            // An absent line may be left out of the frame or drawn fully transparent; both pass.
            if (row.line.empty()) {
                EXPECT_FALSE(d.drawn && d.alpha > 0.0f) << "no reason, no line";
                return;
            }
            auto card = Drawn(*Descendant(failed.Owner(), "Card"));
            auto title = Drawn(*Descendant(failed.Owner(), "level_failed"));
            auto retry = Drawn(*Descendant(failed.Owner(), "Retry"));
            ASSERT_TRUE(d.drawn);
            // Two opposite corners inside the card are enough to put the whole rectangle inside
            // it.
            EXPECT_TRUE(card.rect.Contains(d.rect.min) && card.rect.Contains(d.rect.max)) << "inside the card";
            // One pixel of slack lets the two rectangles touch: with the title's lower edge at
            // 700, the line may reach to just under 701.
            EXPECT_LT(d.rect.max.y, title.rect.min.y + 1.0f) << "under the title";
            EXPECT_GT(d.rect.min.y, retry.rect.max.y) << "above the button";
        });
    }
    for (auto& error : launch->log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
}

TEST_F(ExplainScreens, EachModesGoalLineSitsAtTheTopAndTheBallCounterCountsDown) {
    if (!OpenBackend({720, 1280})) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    // The level number selects the completion mode. Level 8 is the one row with a ball counter, so
    // it alone goes on to the shooting part below.
    const struct {
        int level;
        const char* name;
        const char* goal;
        bool counter;
    } rows[] = {
        {3, "destroy", "Clear every sector", false},
        {4, "erase", "Erase every sector", false},
        {7, "discolor", "Turn every sector white", false},
        {8, "use_all", "Use every ball", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row keeps progress and seen tips saved in one level from reaching
        // the next.
        Testing::TempDir fresh;
        launch.reset();  // one engine at a time
        launch = std::make_unique<Launch>(fresh.Path(), "", Testing::TestEngine::FixedStep, row.level);
        ASSERT_TRUE(launch->placed);
        ASSERT_TRUE(Playing());
        launch->test.Step(40);  // past the game window's entrance and the camera's blend
        for (auto& error : launch->log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
        auto& hud = CurrentWindow<GameWindow>(Container())->Owner();
        auto& goal = *hud.FindChild("Safe/Goal");
        auto& badge = *hud.FindChild("Safe/BallsLeft");
        auto& counter = *hud.FindChild("Safe/BallsLeft/Label");
        EXPECT_EQ(goal.GetComponent<Platform::Text>()->text, row.goal);
        EXPECT_EQ(badge.ActiveSelf(), row.counter);
        auto& colors = Container().Resolve<IBulletsColorProvider>();
        // Balls ready to fire plus those still waiting. Two active and five waiting should read
        // "Balls left: 7", and "Balls left: 6" after one shot. It is taken before the shot so that
        // it can serve as the baseline.
        const int left = int(colors.ActiveColors().size()) + colors.WaitingCount();
        if (row.counter) {
            EXPECT_EQ(counter.GetComponent<Platform::Text>()->text, "Balls left: " + std::to_string(left));
        }
        AtPhoneSizes(std::string("goal_") + row.name, [&] {
            ExpectReadableAboveTheDisc(goal);
            if (row.counter) ExpectReadableClearOfTheDisc(counter);
        });
        if (!row.counter) continue;

        // A shot that hits (a miss would end the level) takes one off; later the goal shrinks out
        // of the way and the counter stays.
        ShotForecast forecast(Container().Resolve<ILevelViewProvider>(), colors, Container().Resolve<IHitResolver>());
        // The forecast has to observe every step, so Observe runs before the question is asked.
        // The shot follows with no step between, while the answer still holds.
        ASSERT_TRUE(StepUntil(launch->test, [&] {
            forecast.Observe(Testing::TestEngine::FixedStep);
            return forecast.CanFire() && forecast.Sure({HitResult::Destroy, HitResult::Divide, HitResult::Push}, 0.0f);
        }));
        TheWeapon()->Shoot();
        ASSERT_TRUE(StepUntil(launch->test, [&] {
            return counter.GetComponent<Platform::Text>()->text == "Balls left: " + std::to_string(left - 1);
        }, Testing::TestEngine::FixedStep, 120));
        // Turns four seconds of game time into whole steps; a step of 0.02 seconds would give 200.
        launch->test.Step(int(4.0f / Testing::TestEngine::FixedStep));
        // The level must still be running, because `goal`, `badge` and `counter` are references
        // into its game window and would not outlive it.
        ASSERT_EQ(Container().Resolve<Orvane::Levels::ILevelStateProvider>().CurrentState(), Orvane::Levels::LevelState::Started);
        EXPECT_LT(goal.GetTransform().localScale.x, 0.9f) << "compact after a few seconds";
        EXPECT_TRUE(counter.ActiveInHierarchy());
        EXPECT_NEAR(badge.GetTransform().localScale.x, 1.0f, 1e-4f) << "the counter keeps its size";
        AtPhoneSizes("goal_use_all_compact", [&] {
            ExpectReadableAboveTheDisc(goal);
            ExpectReadableClearOfTheDisc(counter);
        });
    }
}

// Two tips are expected in a fixed order, raised sectors and then the rainbow ball. Both are
// saved, and a second launch over the same folder must stay silent.
TEST_F(ExplainScreens, AFirstTimeTipShowsOnceAtTheTopAndNeverAfterARelaunch) {
    if (!OpenBackend({720, 1280})) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    ASSERT_TRUE(Boot(5));  // raised sectors and a rainbow ball
    ASSERT_TRUE(Playing());
    auto* tips = CurrentWindow<GameWindow>(Container())->Owner().GetComponentInChildren<FirstTipsView>(true);
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(StepUntil(launch->test, [&] { return tips->IsShowing(); }, Testing::TestEngine::FixedStep, 60));
    EXPECT_EQ(tips->label->text, "Raised sectors are pushed back by any ball");
    launch->test.Step(30);  // faded in, past the game window's entrance
    AtPhoneSizes("first_tip", [&] {
        ExpectReadableAboveTheDisc(tips->label->Owner());
        // The hit test is made at the centre of the tip as drawn at this size; false means no UI
        // element there takes the touch.
        EXPECT_FALSE(Platform::UiHitTest(Drawn(tips->label->Owner()).rect.Center())) << "a tap on the tip goes to the game";
    });
    auto& prefs = launch->test.Engine().Prefs();
    EXPECT_EQ(prefs.GetString("local:seen_first_tip_raised"), "True") << "stored as soon as it shows";
    // Waits for the kind of tip and not merely for one to be showing, since the raised-sector tip
    // may still be up. Showing() is tested first because it can be empty.
    ASSERT_TRUE(StepUntil(launch->test, [&] { return tips->Showing() && tips->Showing()->kind == FirstTipKind::Wildcard; },
                          Testing::TestEngine::FixedStep, 300))
        << "the next one follows";
    EXPECT_EQ(tips->label->text, "The rainbow ball matches any colour");
    // Must come before the reset, so that the second launch finds the record of both tips in the
    // data folder.
    launch->Save();

    // The first program is gone before the second starts, and with it `tips` and `prefs`, which
    // pointed into it.
    launch.reset();  // the next run of the program over the same data folder
    launch = std::make_unique<Launch>(data.Path(), "", Testing::TestEngine::FixedStep, 5);
    ASSERT_TRUE(launch->placed);
    ASSERT_TRUE(Playing());
    auto* again = CurrentWindow<GameWindow>(Container())->Owner().GetComponentInChildren<FirstTipsView>(true);
    ASSERT_NE(again, nullptr);
    // Here the wait is meant to run out. Its limit is the same 300 within which the second tip had
    // to appear in the first launch.
    EXPECT_FALSE(StepUntil(launch->test, [&] { return again->IsShowing(); }, Testing::TestEngine::FixedStep, 300))
        << "both were seen in the first launch";
}

// The first-time tips wait for what is already teaching: the colour-mix window (level 10, a level with raised sectors where a blue mix helps), or the
// level's own tip (level 5, given one by a remote config); then they follow.
TEST(FirstTimeTips, WaitForTheMixWindowAndTheLevelsTipThenFollow) {
    Testing::TempDir remote;
    const auto document = remote.Path() / "remote.json";
    // The value of tutorials_levels is itself JSON held in a string, hence the escaped quotes, and
    // the two raw literals join into one document. The stream is a temporary, so the file is
    // closed at the end of this statement, before any launch reads it.
    std::ofstream(document) << R"({"parameters": {"tutorials_levels": "{\"Tutorials\": [{\"LevelNumber\": 5, \"TipKey\": \"tip_erase\"}],)"
                               R"( \"MixTutorials\": [{\"LevelNumber\": 10, \"MainColor\": \"blue\"}]}"}})";
    for (int level : {10, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Testing::TempDir data;
        // Declared after `data`, so at the end of each pass the program is destroyed before its
        // folder, and before the next level's program starts.
        Launch launch(data.Path(), document.string(), Testing::TestEngine::FixedStep, level);
        ASSERT_TRUE(launch.placed);
        ASSERT_TRUE(StepUntil(launch.test, [&] { return CurrentWindow<GameWindow>(launch.Container()) != nullptr; }));
        launch.test.Step(2);
        auto& hud = CurrentWindow<GameWindow>(launch.Container())->Owner();
        auto* tips = hud.GetComponentInChildren<FirstTipsView>(true);
        auto* levelTip = hud.GetComponentInChildren<TutorialView>(true);
        ASSERT_NE(tips, nullptr);
        // Counts game steps, up to 600, until a first-time tip shows.
        int waited = 0;
        while (waited < 600 && !tips->IsShowing()) {
            auto* window = CurrentWindow<MixTutorialWindow>(launch.Container());
            EXPECT_FALSE(tips->IsShowing());
            // On level 10 the mix window is left open for 120 steps and then closed with a tap. A
            // tip that waits for it therefore cannot appear earlier, which the count after the
            // loop relies on.
            if (level == 10 && window && waited == 120) Testing::Tap(launch.test, *window->closeButton);
            if (level == 5) {
                // Has effect just on the first pass, when `waited` is 0: the level's own tip must
                // be up by then. Later passes let it leave.
                EXPECT_TRUE(levelTip->IsShowing() || waited > 0) << "the level's tip is up first";
            }
            if (tips->IsShowing()) break;
            launch.test.Step();
            ++waited;
            // Checked on the very step the tip appears, when an overlap with the window or the
            // level's tip would show.
            if (tips->IsShowing()) {
                EXPECT_EQ(CurrentWindow<MixTutorialWindow>(launch.Container()), nullptr) << "not while the window is open";
                EXPECT_FALSE(levelTip->IsShowing()) << "not over the level's tip";
            }
        }
        // The loop also ends when 600 steps run out, so this separates a tip that came from one
        // that never did.
        ASSERT_TRUE(tips->IsShowing()) << "a tip follows";
        EXPECT_GE(waited, 120) << "it waited for the window or the tip";
        EXPECT_EQ(tips->label->text, "Raised sectors are pushed back by any ball");
    }
}

}  // namespace
