// The home screen in each language and the colour-mix tutorial in Russian, drawn off-screen with the
// OpenGL backend: the longer texts stay inside their boxes, the settings row and the language button
// sit on screen clear of "Tap to play" and of the disc. SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "localization/localization.h"
#include "localization/switch_panel.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "support/program_boot.h"
#include "support/screenshot.h"
#include "ui/ui.h"

namespace LocalizedScreenshotTests {

using Testing::CurrentWindow;
using Testing::Launch;
using Platform::SystemLanguage;

using Testing::Descendant;

Platform::UiRect Drawn(const Platform::FrameRenderer& renderer, const Platform::GameObject& object) {
    for (auto& item : renderer.LastFrame().ui)
        if (&item.graphic->Owner() == &object) return item.screenRect;
    return {};
}

bool Overlap(const Platform::UiRect& a, const Platform::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Launches on level 3 in `language` (chosen by an earlier launch) and waits out the home screen's entrance.
std::unique_ptr<Launch> LaunchIn(const std::filesystem::path& data, SystemLanguage language, std::optional<int> level = {}) {
    {
        Launch first(data, "", Testing::TestEngine::FixedStep, 3);
        first.Save();
        first.Container().Resolve<Corvid::Localization::L10n>().SwitchLanguageTo(language);
    }
    auto launch = std::make_unique<Launch>(data, "", Testing::TestEngine::FixedStep, level);
    launch->test.Step(30);
    return launch;
}

TEST(LocalizedScreenshots, TheHomeScreenInEachLanguageKeepsItsTextsInTheirBoxesAndItsSwitchesClearOfTapToPlay) {
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    for (auto language : {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::Polish}) {
        const std::string name = Platform::LanguageName(language);
        SCOPED_TRACE(name);
        Testing::TempDir data, out;
        auto launch = LaunchIn(data.Path(), language);
        auto* home = CurrentWindow<Orvane::Levels::HomeWindow>(launch->Container());
        ASSERT_NE(home, nullptr);
        Platform::FrameRenderer renderer(*backend);
        auto shot = Testing::Shoot(*backend, renderer, out.Path(), "home_" + name + "_720x1280.png");
        ASSERT_EQ(shot.w, 720);

        auto& root = home->Owner();
        const auto badge = Drawn(renderer, *Descendant(root, "TapToPlayBadge"));
        const auto languageButton = Drawn(renderer, *Descendant(root, "Language"));
        ASSERT_GT(badge.Size().x, 0.0f);
        for (const char* tile : {"Sound", "Music", "Vibration"}) {
            const auto rect = Drawn(renderer, *Descendant(root, tile));
            EXPECT_GT(rect.Size().x, 100.0f) << tile;
            EXPECT_GE(rect.min.y, 0.0f) << tile;
            EXPECT_LT(rect.max.y, badge.min.y - 20.0f) << tile << " sits below Tap to play, with room";
        }
        EXPECT_LE(languageButton.max.x, Platform::Screen::Width());
        EXPECT_LE(languageButton.max.y, Platform::Screen::Height());
        EXPECT_FALSE(Overlap(languageButton, Drawn(renderer, *Descendant(root, "Emblem")))) << "the language button keeps to its corner";
        // "Tap to play" is dark on its light badge: a text too big for the badge would spill dark
        // letters onto the badge's light ends and past its edges (sideways, or above and below
        // when it wraps).
        const glm::vec2 outside[] = {{badge.min.x + 8.0f, badge.Center().y}, {badge.max.x - 8.0f, badge.Center().y},
                                     {badge.min.x - 12.0f, badge.Center().y}, {badge.max.x + 12.0f, badge.Center().y},
                                     {badge.Center().x, badge.max.y + 12.0f}, {badge.Center().x, badge.min.y - 12.0f}};
        for (auto p : outside) {
            auto c = shot.At(p);
            EXPECT_GT(c.x + c.y + c.z, 3 * 90) << "no dark letters at " << p.x << "," << p.y;
        }
        // The switches' marks: green with a tick while on, grey with a dash once tapped off.
        auto* musicIcon = Descendant(*Descendant(root, "Music"), "Icon");
        const auto markAt = Drawn(renderer, *musicIcon).Center();
        auto tick = shot.At(markAt + glm::vec2(-12.0f, 10.0f));  // on the disc, off the tick
        EXPECT_GT(tick.y, tick.x + 60) << "green while on";
        Testing::Tap(launch->test, *Descendant(root, "Music")->GetComponent<Platform::Toggle>());
        launch->test.Step(10);
        auto off = Testing::Shoot(*backend, renderer, out.Path(), "home_" + name + "_music_off_720x1280.png");
        auto grey = off.At(markAt + glm::vec2(-12.0f, 10.0f));
        EXPECT_LT(std::abs(grey.y - grey.x), 30) << "grey once off";

        // The language panel the corner button opens: every entry whole on screen.
        launch->Container().Resolve<Platform::SignalBus>().Fire<Corvid::Localization::OpenLocalizationSwitchPanel>();
        launch->test.Step(30);
        auto* panel = CurrentWindow<Corvid::Localization::LocalizationSwitchPanel>(launch->Container());
        ASSERT_NE(panel, nullptr);
        Testing::Shoot(*backend, renderer, out.Path(), "language_panel_" + name + "_720x1280.png");
        EXPECT_EQ(panel->localizationItems.size(), 3u);
        for (auto* item : panel->localizationItems) {
            const auto rect = Drawn(renderer, item->button->Owner());
            EXPECT_GT(rect.Size().x, 200.0f);
            EXPECT_GE(rect.min.y, 0.0f);
            EXPECT_LE(rect.max.y, Platform::Screen::Height());
            // The shipped languages have no pictures: none is drawn, not a blank square.
            EXPECT_EQ(Drawn(renderer, item->icon->Owner()).Size().x, 0.0f);
        }
        panel->Close();
        launch->test.Step(30);

        // The result screens in this language, for the eye.
        auto& builder = launch->Container().Resolve<Corvid::Ui::UiBuilder>();
        builder.CreateWindow<Orvane::Levels::LevelCompletedWindow>();
        launch->test.Step(30);
        Testing::Shoot(*backend, renderer, out.Path(), "completed_" + name + "_720x1280.png");
        builder.CreateWindow<Orvane::Levels::LevelFailedWindow>();
        launch->test.Step(30);
        Testing::Shoot(*backend, renderer, out.Path(), "failed_" + name + "_720x1280.png");
        for (auto& error : launch->log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
    }
}

TEST(LocalizedScreenshots, TheColourMixTutorialInRussian) {
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    Testing::TempDir data, out;
    auto launch = LaunchIn(data.Path(), SystemLanguage::Russian, 6);
    ASSERT_TRUE(Testing::StepUntil(launch->test, [&] {
        return CurrentWindow<Orvane::Splotter::MixTutorialWindow>(launch->Container()) != nullptr;
    }));
    auto& window = *CurrentWindow<Orvane::Splotter::MixTutorialWindow>(launch->Container());
    launch->test.Step(30);
    Platform::FrameRenderer renderer(*backend);
    auto shot = Testing::Shoot(*backend, renderer, out.Path(), "mix_tutorial_Russian_720x1280.png");
    ASSERT_EQ(shot.w, 720);
    EXPECT_EQ(window.Owner().FindChild("Card/Title")->GetComponent<Platform::Text>()->text, "Смешивайте цвета!");
    EXPECT_EQ(window.Owner().FindChild("Card/Ok/Label")->GetComponent<Platform::Text>()->text, "Понятно");
    for (auto& error : launch->log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
}

}  // namespace LocalizedScreenshotTests
