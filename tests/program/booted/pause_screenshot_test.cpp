// The pause drawn off-screen with the OpenGL backend over a level in play: the HUD's pause button
// where a thumb finds it, then the pause window with its two controls, the settings row and the
// language switch all on screen and reachable where they are drawn.
// SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <string>

#include "game/splotter.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_flow.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "level/windows/pause_window.h"
#include "level/pause/level_pause.h"
#include "ui/ui.h"
#include "localization/localization.h"
#include "localization/switch_panel.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "support/program_boot.h"
#include "sound/sound.h"
#include "support/screenshot.h"

namespace {

using namespace Orvane::Levels;
using Testing::CurrentWindow;
using Testing::Launch;
using Testing::StepUntil;

// Where `renderer`'s last frame drew `object`'s graphic, in logical units; empty when it did not.
Platform::UiRect Drawn(const Platform::FrameRenderer& renderer, const Platform::GameObject& object) {
    for (auto& item : renderer.LastFrame().ui)
        if (&item.graphic->Owner() == &object) return item.screenRect;
    return {};
}

// Wholly on the logical screen, and the pointer reaches `control` at its middle.
void ExpectReachable(const Platform::FrameRenderer& renderer, const Platform::Selectable& control, float minSide) {
    auto rect = Drawn(renderer, control.Owner());
    EXPECT_GE(rect.Size().x, minSide);
    EXPECT_GE(rect.Size().y, minSide);
    EXPECT_GE(rect.min.x, 0.0f);
    EXPECT_GE(rect.min.y, 0.0f);
    EXPECT_LE(rect.max.x, Platform::Screen::Width());
    EXPECT_LE(rect.max.y, Platform::Screen::Height());
    EXPECT_TRUE(Platform::UiRaycast(rect.Center()).selectable == &control) << control.Owner().Name() << " is covered";
}

TEST(PauseScreens, ThePauseButtonAndThePauseWindowAreOnScreenAndReachable) {
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    Testing::TempDir data, out;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, 3);
    ASSERT_TRUE(launch.placed);
    auto& c = launch.Container();
    ASSERT_TRUE(StepUntil(launch.test, [&] {
        auto* weapon = Orvane::Splotter::CurrentWeapon(c.Resolve<Orvane::Splotter::ILevelViewProvider>());
        return c.Resolve<ILevelStateProvider>().CurrentState() == LevelState::Started && weapon && weapon->Ready();
    }));
    launch.test.Step(30);

    auto* hud = CurrentWindow<GameWindow>(c);
    ASSERT_NE(hud, nullptr);
    auto pauseButtons = hud->Owner().GetComponentsInChildren<PauseButton>();
    ASSERT_EQ(pauseButtons.size(), 1u);
    auto& pauseButton = *pauseButtons.front()->Owner().GetComponent<Platform::Button>();
    Testing::Shoot(*backend, out.Path(), "pause_hud.png");
    Platform::FrameRenderer renderer(*backend);
    renderer.Render();
    ExpectReachable(renderer, pauseButton, 80.0f);

    Testing::Tap(launch.test, pauseButton);
    auto* window = CurrentWindow<PauseWindow>(c);
    ASSERT_NE(window, nullptr);
    launch.test.Step(30);  // its entrance runs in real time while the game stands
    auto picture = Testing::Shoot(*backend, out.Path(), "pause_window.png");
    ASSERT_EQ(picture.w, 720);
    renderer.Render();
    ExpectReachable(renderer, *window->resumeButton, 110.0f);
    ExpectReachable(renderer, *window->restartButton, 110.0f);
    for (auto* toggle : window->Owner().GetComponentsInChildren<Platform::Toggle>()) ExpectReachable(renderer, *toggle, 100.0f);
    auto languages = window->Owner().GetComponentsInChildren<Corvid::Localization::OpenLocalizationSwitchButton>();
    ASSERT_EQ(languages.size(), 1u);
    ExpectReachable(renderer, *languages.front()->Owner().GetComponent<Platform::Button>(), 60.0f);

    // In the other languages, picked through the window's own language button while the game stands
    // (the panel opens over the pause and closes back to it): its words change.
    auto* resumeLabel = window->resumeButton->Owner().GetComponentInChildren<Platform::Text>();
    ASSERT_NE(resumeLabel, nullptr);
    EXPECT_EQ(resumeLabel->text, "Resume");
    const struct {
        Platform::SystemLanguage language;
        const char* resume;
    } languagesShown[] = {{Platform::SystemLanguage::Russian, "Продолжить"}, {Platform::SystemLanguage::Polish, "Wznów"}};
    for (const auto& shown : languagesShown) {
        SCOPED_TRACE(Platform::LanguageName(shown.language));
        Testing::Tap(launch.test, *languages.front()->Owner().GetComponent<Platform::Button>());
        launch.test.Step(2);
        auto* panel = CurrentWindow<Corvid::Localization::LocalizationSwitchPanel>(c);
        ASSERT_NE(panel, nullptr);
        Corvid::Localization::LocalizationItemView* item = nullptr;
        for (auto* candidate : panel->localizationItems)
            if (candidate->Language() == shown.language) item = candidate;
        ASSERT_NE(item, nullptr);
        Testing::Tap(launch.test, *item->button);
        launch.test.Step(2);
        EXPECT_EQ(CurrentWindow<Corvid::Localization::LocalizationSwitchPanel>(c), nullptr);
        EXPECT_EQ(CurrentWindow<PauseWindow>(c), window) << "back to the pause";
        EXPECT_TRUE(c.Resolve<ILevelPause>().IsPaused());
        EXPECT_EQ(resumeLabel->text, shown.resume);
        Testing::Shoot(*backend, out.Path(), std::string("pause_window_") + Platform::LanguageName(shown.language) + ".png");
    }
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
