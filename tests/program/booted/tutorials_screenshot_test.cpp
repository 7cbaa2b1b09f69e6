// The colour-mix tutorial as the player meets it on level 6, drawn off-screen with the OpenGL
// backend over the running level: its balls in their colours where the window puts them, its tip
// and its button on screen and reachable. SPLOTTER_SCREENSHOTS=DIR keeps the shot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "level/windows/level_windows.h"
#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "support/program_boot.h"
#include "support/screenshot.h"
#include "ui/ui.h"

namespace {

using Testing::Hex;
using Testing::Near;

using Testing::CurrentWindow;
using Testing::Launch;
using Orvane::Splotter::MixTutorialWindow;


TEST(TutorialScreens, MixTutorialOverLevelSixShowsBlueWithItsWinningMixTheTipAndAReachableButton) {
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    Testing::TempDir data, out;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, 6);
    ASSERT_TRUE(launch.placed);
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return CurrentWindow<MixTutorialWindow>(launch.Container()) != nullptr; }));
    auto& window = *CurrentWindow<MixTutorialWindow>(launch.Container());
    launch.test.Step(30);  // past the entrance

    Platform::FrameRenderer renderer(*backend);
    auto shot = Testing::Shoot(*backend, renderer, out.Path(), "mix_tutorial_720x1280.png");
    ASSERT_FALSE(shot.data.empty());

    auto drawn = [&](const std::string& child) {
        auto* object = window.Owner().FindChild(child);
        for (auto& item : renderer.LastFrame().ui)
            if (object && &item.graphic->Owner() == object) return item.screenRect;
        ADD_FAILURE() << child << " was not drawn";
        return Platform::UiRect{};
    };
    // Each ball is painted in its colour at its centre, round (its corner is the dimmed level or the card).
    const struct {
        const char* ball;
        unsigned colour;
    } balls[] = {{"Card/Mix1/First", 0x2A64E0}, {"Card/Mix1/Second", 0xF7D34A}, {"Card/Mix1/Result", 0x6BD99A}};
    for (const auto& ball : balls) {
        SCOPED_TRACE(ball.ball);
        auto rect = drawn(ball.ball);
        EXPECT_GE(rect.Size().x, 80.0f) << "big enough to read at phone size";
        EXPECT_TRUE(Near(shot.At(rect.Center()), Hex(ball.colour)));
        EXPECT_TRUE(Near(shot.At(rect.min + glm::vec2(2.0f)), Hex(0xF4F4F0))) << "a ball, not a square: the card shows at its corner";
    }
    // Blue + red does not help here: no second row of blank grey balls, as if it were a lesson.
    auto* second = window.Owner().FindChild("Card/Mix2/Second");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->ActiveInHierarchy());
    for (auto& item : renderer.LastFrame().ui) EXPECT_NE(&item.graphic->Owner(), second) << "the second row is drawn";
    // The tip and the button lie whole inside the card, and the card on screen.
    auto card = drawn("Card");
    EXPECT_GE(card.min.x, 0.0f);
    EXPECT_LE(card.max.x, Platform::Screen::Width());
    for (const char* part : {"Card/Title", "Card/Tip", "Card/Ok"}) {
        auto rect = drawn(part);
        EXPECT_TRUE(card.Contains(rect.min) && card.Contains(rect.max)) << part;
    }
    EXPECT_EQ(window.tutorialText->text, "No blue ball? Paint blue with yellow, then clear the green");
    auto ok = drawn("Card/Ok");
    EXPECT_TRUE(Near(shot.At({ok.min.x + 20.0f, ok.Center().y}), Hex(0x4CB86B))) << "the button in its colour";
    EXPECT_TRUE(Platform::UiRaycast(ok.Center()).selectable == window.closeButton) << "the pointer reaches it where it is drawn";
    // Outside the card the level shows through the dimming, darker than it is.
    auto corner = shot.At({20.0f, 20.0f});
    EXPECT_LT(corner.x + corner.y + corner.z, 3 * 200) << "dimmed";
}

// The in-level helps: the tap hint on level 1 and the tip on level 2, each on screen, clear of the
// disc in the middle, and letting taps through to the game.
TEST(TutorialScreens, TapHintAndTipSitClearOfTheDiscAndLetTapsThrough) {
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Testing::TempDir data, out;
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, level);
        ASSERT_TRUE(launch.placed);
        ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return CurrentWindow<Orvane::Levels::GameWindow>(launch.Container()) != nullptr; }));
        launch.test.Step(40);  // the tip has faded in
        auto& game = *CurrentWindow<Orvane::Levels::GameWindow>(launch.Container());
        // The disc's top and bottom edge on screen, where the game camera shows them.
        auto* target = launch.Container().Resolve<Orvane::Splotter::ILevelViewProvider>().Level()->HitTarget;
        ASSERT_NE(target, nullptr);
        const auto* camera = Platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const float discTop = camera->WorldToScreenPoint(target->TopChartPoint()).y;
        const float discBottom = camera->WorldToScreenPoint(target->BottomChartPoint()).y;
        ASSERT_GT(discTop, discBottom);
        auto* part = level == 1 ? game.Owner().FindChild("TapHint/Label") : game.Owner().FindChild("TutorialTip/Label");
        ASSERT_NE(part, nullptr);

        Platform::FrameRenderer renderer(*backend);
        ASSERT_FALSE(Testing::Shoot(*backend, renderer, out.Path(), "game_level" + std::to_string(level) + "_720x1280.png").data.empty());

        Platform::UiRect rect{};
        float alpha = 0.0f;
        for (auto& item : renderer.LastFrame().ui)
            if (&item.graphic->Owner() == part) rect = item.screenRect, alpha = item.color.a;
        EXPECT_GT(alpha, 0.9f) << "drawn, fully shown";
        EXPECT_GE(rect.min.x, 0.0f);
        EXPECT_LE(rect.max.x, Platform::Screen::Width());
        EXPECT_TRUE(rect.max.y < discBottom || rect.min.y > discTop)
            << "above or below the disc (" << discBottom << " to " << discTop << "), drawn from " << rect.min.y << " to " << rect.max.y;
        EXPECT_FALSE(Platform::UiHitTest(rect.Center())) << "a tap on the help goes to the game";
    }
}

}  // namespace
