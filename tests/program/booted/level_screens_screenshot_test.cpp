// The four screens of the level loop drawn off-screen with the OpenGL backend over the running game,
// at the phone sizes the game must read at: what each one says, that its control is on screen
// where it is drawn, and that the home screen lets the level show through.
// SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "game/completion/score.h"
#include "game/signals.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "support/program_boot.h"
#include "support/screenshot.h"
#include "ui/ui.h"

namespace {

using Testing::Hex;
using Testing::Near;

using namespace Orvane::Levels;
using Testing::Launch;



using Testing::Descendant;

class LevelScreens : public ::testing::Test {
protected:
    static constexpr int StartLevel = 3;

    void SetUp() override {
        {
            // Level 3 saved by one launch, so the next boots on it with its home screen open (a
            // launch told which level to play closes the home screen itself).
            Launch first(data.Path(), "", Testing::TestEngine::FixedStep, StartLevel);
            ASSERT_TRUE(first.placed);
            first.Save();
        }
        launch = std::make_unique<Launch>(data.Path());
        ASSERT_TRUE(launch->placed);
        ASSERT_EQ(launch->Levels().CurrentLevelNumber(), StartLevel);
        builder = &launch->Container().Resolve<Corvid::Ui::UiBuilder>();
        // A run with a banked best, so the result screen's two scores differ: best 30, run 5.
        auto& bus = launch->Container().Resolve<Platform::SignalBus>();
        for (int i = 0; i < 3; ++i) bus.Fire(Orvane::Splotter::HitProcessed{Orvane::Splotter::HitResult::Destroy});
        launch->Container().Resolve<Orvane::Splotter::IScoreProvider>().ResetScore();
        bus.Fire(Orvane::Splotter::HitProcessed{Orvane::Splotter::HitResult::Divide});
    }
    void TearDown() override { backend.reset(); }

    bool OpenBackend(glm::ivec2 size) {
        backend.reset();
        backend = Platform::GlRenderBackend::Create({"test", size.x, size.y, true});
        return backend != nullptr;
    }

    void CloseAll() {
        for (auto* window : builder->CurrentWindows()) window->Close();
        launch->test.Step(30);  // past every exit animation
    }

    // Opens a window and by default waits out its entrance, so it is drawn at rest.
    template <class T>
    T& Open(int frames = 30) {
        CloseAll();
        auto& window = builder->CreateWindow<T>();
        launch->test.Step(frames);
        return window;
    }

    Testing::Picture Take(const std::string& name) {
        renderer = std::make_unique<Platform::FrameRenderer>(*backend);
        return Testing::Shoot(*backend, *renderer, out.Path(), name);
    }

    // Where the last shot drew `object`'s graphic, in logical screen units; empty when it did not.
    Platform::UiRect Drawn(const Platform::GameObject& object) const {
        for (auto& item : renderer->LastFrame().ui)
            if (&item.graphic->Owner() == &object) return item.screenRect;
        return {};
    }

    // Whether the last shot drew anything of the UI over the disc (which turns about the middle of
    // the screen): its centre and a point on each side. A see-through control does not count.
    bool CoversTheDisc() const {
        const glm::vec2 points[] = {{360, 640}, {360, 760}, {360, 520}, {240, 640}, {480, 640}};
        for (auto& item : renderer->LastFrame().ui)
            for (auto p : points)
                if (item.color.a > 0.02f && item.screenRect.Contains(p)) return true;
        return false;
    }

    std::string TextOf(Corvid::Ui::Window<>& window, const std::string& name) {
        auto* object = Descendant(window.Owner(), name);
        auto* text = object ? object->GetComponent<Platform::Text>() : nullptr;
        return text ? text->text : "(no text " + name + ")";
    }

    // A big control, whole on screen, painted in its colour where it is drawn (beside its label).
    void ExpectControl(const Testing::Picture& shot, const Platform::Button* button, unsigned colour) {
        ASSERT_NE(button, nullptr);
        auto rect = Drawn(button->Owner());
        EXPECT_GE(rect.min.x, 0.0f);
        EXPECT_GE(rect.min.y, 0.0f);
        EXPECT_LE(rect.max.x, Platform::Screen::Width());
        EXPECT_LE(rect.max.y, Platform::Screen::Height());
        EXPECT_GE(rect.Size().x, 360.0f) << "wide enough for a thumb at phone size";
        EXPECT_GE(rect.Size().y, 120.0f);
        glm::vec2 besideLabel{rect.min.x + rect.Size().x * 0.12f, rect.Center().y};
        EXPECT_TRUE(Near(shot.At(besideLabel), Hex(colour))) << "control colour where its rect says";
        EXPECT_TRUE(Platform::UiRaycast(besideLabel).selectable == button) << "the pointer reaches it where it is drawn";
    }

    Testing::TempDir data, out;
    std::unique_ptr<Launch> launch;
    Corvid::Ui::UiBuilder* builder = nullptr;
    std::unique_ptr<Platform::GlRenderBackend> backend;
    std::unique_ptr<Platform::FrameRenderer> renderer;
};

TEST_F(LevelScreens, EachScreenSaysWhatItIsAndItsControlIsOnScreenAtPhoneSizes) {
    if (!OpenBackend({720, 1280})) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    const glm::vec2 disc{360.0f, 640.0f};
    // Each screen is opened once and drawn at both phone sizes; the canvas keeps its 720x1280
    // units, so every check is in those units.
    auto atPhoneSizes = [&](const std::string& name, const std::function<void(const Testing::Picture&)>& check) {
        for (glm::ivec2 size : {glm::ivec2{720, 1280}, glm::ivec2{360, 640}}) {
            const std::string file = name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
            SCOPED_TRACE(file);
            ASSERT_TRUE(OpenBackend(size));
            auto shot = Take(file);
            ASSERT_EQ(shot.w, size.x);
            check(shot);
        }
    };

    // First, as the flow shows it at boot, in front of the level still waiting under the home
    // camera; closing it starts the level.
    HomeWindow* opened = nullptr;
    for (auto* window : builder->CurrentWindows())
        if (auto* h = dynamic_cast<HomeWindow*>(window)) opened = h;
    ASSERT_NE(opened, nullptr) << "the flow opens the home screen at boot";
    auto& home = *opened;
    launch->test.Step(30);
    EXPECT_EQ(TextOf(home, "level_number"), "Level 3");
    EXPECT_EQ(TextOf(home, "tap_to_play"), "Tap to play");
    atPhoneSizes("home", [&](const Testing::Picture&) {
        EXPECT_FALSE(CoversTheDisc()) << "the level shows through the home screen";
        auto hint = Drawn(*Descendant(home.Owner(), "TapToPlayBadge"));
        EXPECT_GT(hint.min.y, 0.0f);
        EXPECT_GT(hint.Size().x, 300.0f);
        // The whole screen is the control: a tap on the empty sky closes it.
        ASSERT_NE(home.closeButton, nullptr);
        EXPECT_TRUE(Platform::UiRaycast({60.0f, 300.0f}).selectable == home.closeButton);
    });

    CloseAll();
    atPhoneSizes("level", [&](const Testing::Picture&) { EXPECT_FALSE(CoversTheDisc()); });

    auto& hud = Open<GameWindow>();
    EXPECT_EQ(TextOf(hud, "level_number"), "Level 3");
    EXPECT_EQ(TextOf(hud, "ScoreValue"), "05");
    atPhoneSizes("game", [&](const Testing::Picture&) {
        auto score = Drawn(*Descendant(hud.Owner(), "ScoreValue"));
        EXPECT_GT(score.min.y, Platform::Screen::Height() * 0.75f) << "the score sits at the top, clear of the disc";
        EXPECT_LE(score.max.y, Platform::Screen::Height());
        EXPECT_FALSE(CoversTheDisc()) << "nothing covers the disc in play";
        EXPECT_FALSE(Platform::UiHitTest(disc)) << "taps on the playfield go to the game";
    });

    // Caught in its entrance, the result card is still growing into place.
    auto& opening = Open<LevelCompletedWindow>(3);
    ASSERT_TRUE(OpenBackend({720, 1280}));
    Take("completed_opening_720x1280.png");
    const float openingWidth = Drawn(opening.nextButton->Owner()).Size().x;
    EXPECT_GT(openingWidth, 0.0f);
    EXPECT_LT(openingWidth, 440.0f * 0.97f) << "the entrance's scale shows";

    auto& completed = Open<LevelCompletedWindow>();
    EXPECT_EQ(TextOf(completed, "level_completed"), "Level complete!");
    EXPECT_EQ(TextOf(completed, "score"), "Score");
    EXPECT_EQ(TextOf(completed, "ScoreValue"), "5");
    EXPECT_EQ(TextOf(completed, "best_score"), "Best");
    EXPECT_EQ(TextOf(completed, "BestScoreValue"), "30");
    EXPECT_EQ(TextOf(completed, "next"), "Next");
    EXPECT_EQ(TextOf(completed, "level_number"), "Level 3") << "where the button leads";
    atPhoneSizes("completed", [&](const Testing::Picture& shot) { ExpectControl(shot, completed.nextButton, 0x4CB86B); });

    auto& failed = Open<LevelFailedWindow>();
    EXPECT_EQ(TextOf(failed, "level_failed"), "Level failed");
    EXPECT_EQ(TextOf(failed, "level_number"), "Level 3");
    EXPECT_EQ(TextOf(failed, "retry"), "Retry");
    atPhoneSizes("failed", [&](const Testing::Picture& shot) { ExpectControl(shot, failed.restartButton, 0x3D7DD8); });

    for (auto& error : launch->log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
}

}  // namespace
