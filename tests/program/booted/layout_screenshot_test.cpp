// The layout on the phone shapes the game must fill, drawn off-screen with the OpenGL backend over a
// running level: the picture covers the window (no bars), the HUD keeps inside the safe area, the
// disc, the weapon and the row of balls are whole inside it with room to spare, the waiting balls
// are big enough to read, the first-time tip leaves the level badge and the goal line alone, and
// the level pills keep a margin round their text in every language. SPLOTTER_SCREENSHOTS=DIR keeps
// the shots.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "game/level_view/level_view.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "support/program_boot.h"
#include "support/screenshot.h"
#include "ui/ui.h"

namespace LayoutScreenshotTests {

using Testing::CurrentWindow;
using Testing::Launch;

Platform::UiRect SafeRect() {
    glm::vec4 a = Platform::Screen::SafeArea();
    return {{a.x, a.y}, {a.x + a.z, a.y + a.w}};
}

bool Inside(const Platform::UiRect& inner, const Platform::UiRect& outer, float margin = 0.0f) {
    return inner.min.x >= outer.min.x + margin && inner.min.y >= outer.min.y + margin && inner.max.x <= outer.max.x - margin &&
           inner.max.y <= outer.max.y - margin;
}

bool Overlap(const Platform::UiRect& a, const Platform::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const Platform::UiRect& r) { return fmt::format("({0:.0f},{1:.0f})-({2:.0f},{3:.0f})", r.min.x, r.min.y, r.max.x, r.max.y); }

// Where the drawing camera puts every vertex of the meshes under `root`, in logical screen units.
Platform::UiRect Projected(const Platform::GameObject& root) {
    const auto* camera = Platform::Camera::Main();
    Platform::UiRect r{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (auto* renderer : root.GetComponentsInChildren<Platform::MeshRenderer>()) {
        if (!renderer->mesh) continue;
        glm::mat4 model = renderer->GetTransform().WorldMatrix();
        for (auto& v : renderer->mesh->vertices) {
            glm::vec2 p(camera->WorldToScreenPoint(glm::vec3(model * glm::vec4(v.position, 1.0f))));
            r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
        }
    }
    return r;
}

// The balls on show in the weapon's row, front first (the front ball sits rightmost).
std::vector<Platform::UiRect> BallRow(Platform::Engine& engine) {
    std::vector<Platform::UiRect> balls;
    engine.Scenes().ForEachScene([&](Platform::Scene& scene) {
        for (auto* view : scene.FindComponents<Platform::MeshRenderer>())
            if (view->Owner().Name() == "Model" && view->Owner().Parent() && view->Owner().Parent()->Name().starts_with("Ball"))
                balls.push_back(Projected(*view->Owner().Parent()));
    });
    std::sort(balls.begin(), balls.end(), [](auto& a, auto& b) { return a.max.x > b.max.x; });
    return balls;
}

struct Phone {
    const char* name;
    glm::ivec2 size;
    Platform::SafeInsets insets;  // window points
};

// 9:16, 9:19.5, 9:21 and 3:4, and a tall phone with a notch and a gesture bar.
const Phone Phones[] = {
    {"9x16", {720, 1280}, {}},
    {"9x19.5", {720, 1560}, {}},
    {"9x21", {720, 1680}, {}},
    {"3x4", {960, 1280}, {}},
    {"9x19.5_notched", {720, 1560}, {96, 48, 0, 0}},
    {"9x16_notched", {720, 1280}, {96, 48, 0, 0}},
};

TEST(Layout, EveryPhoneShapeIsFilledAndTheLevelSitsWholeInsideTheSafeArea) {
    auto probe = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!probe) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    probe.reset();
    Testing::TempDir data, out;
    // Level 1000 carries more balls than the row shows, a first-time tip and the longest number.
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, 1000);
    ASSERT_TRUE(launch.placed);
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return CurrentWindow<Orvane::Levels::GameWindow>(launch.Container()) != nullptr; }));
    launch.test.Step(90);  // the row has popped in, the tip faded in
    auto& game = *CurrentWindow<Orvane::Levels::GameWindow>(launch.Container());
    auto* level = launch.Container().Resolve<Orvane::Splotter::ILevelViewProvider>().Level();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->HitTarget, nullptr);
    auto& disc = level->HitTarget->Owner();
    auto* weapon = level->Owner().FindChild("Weapon");  // every area's weapon stand
    ASSERT_NE(weapon, nullptr);

    std::optional<float> discHeightToOffset;  // the disc's place in the safe area, from the first phone
    for (const auto& phone : Phones) {
        SCOPED_TRACE(phone.name);
        auto backend = Platform::GlRenderBackend::Create({"test", phone.size.x, phone.size.y, true, 4, phone.insets});
        ASSERT_NE(backend, nullptr);
        launch.test.Step(2);  // the safe-area panels follow the new screen
        Platform::FrameRenderer renderer(*backend);
        auto shot = Testing::Shoot(*backend, renderer, out.Path(), fmt::format("layout_{0}_{1}x{2}.png", phone.name, phone.size.x, phone.size.y));
        ASSERT_EQ(shot.w, phone.size.x);
        ASSERT_EQ(shot.h, phone.size.y);

        // No bar: every corner and edge middle of the picture is scene, not black.
        for (glm::ivec2 p : {glm::ivec2{0, 0}, {shot.w - 1, 0}, {0, shot.h - 1}, {shot.w - 1, shot.h - 1}, {shot.w / 2, 0},
                             {shot.w / 2, shot.h - 1}, {0, shot.h / 2}, {shot.w - 1, shot.h / 2}}) {
            auto c = shot.At(p.x, p.y);
            EXPECT_GT(c.x + c.y + c.z, 3 * 100) << "scene at " << p.x << "," << p.y;
        }
        const auto safe = SafeRect();
        EXPECT_NEAR(safe.Size().y, Platform::Screen::Height() - (phone.insets.top + phone.insets.bottom) * 720.0f / float(phone.size.x), 1.0f);

        // The HUD keeps to the safe area.
        for (const char* part : {"LevelBadge", "ScoreValue", "Goal", "BallsLeft", "FirstTip"}) {
            auto* object = game.Owner().FindChild(std::string("Safe/") + part);
            ASSERT_NE(object, nullptr) << part;
            auto rect = object->GetComponent<Platform::RectTransform>()->CanvasRect();
            EXPECT_TRUE(Inside(rect, safe)) << part << " " << Describe(rect) << " in " << Describe(safe);
        }

        // The disc, the weapon and the row whole inside the safe area, with room to spare.
        constexpr float Margin = 16.0f;
        const auto discRect = Projected(disc), weaponRect = Projected(*weapon);
        EXPECT_TRUE(Inside(discRect, safe, Margin)) << "disc " << Describe(discRect) << " in " << Describe(safe);
        EXPECT_TRUE(Inside(weaponRect, safe, Margin)) << "weapon " << Describe(weaponRect) << " in " << Describe(safe);
        // The view is centred on the safe area, not on the screen: the disc stands where it stands
        // on the reference phone, measured from the safe area's centre in disc heights.
        EXPECT_NEAR(discRect.Center().x, safe.Center().x, 1.0f);
        const float offset = (discRect.Center().y - safe.Center().y) / discRect.Size().y;
        if (!discHeightToOffset) discHeightToOffset = offset;
        EXPECT_NEAR(offset, *discHeightToOffset, 0.01f) << "the disc sits as high in the safe area as on the reference phone";
        auto balls = BallRow(launch.test.Engine());
        ASSERT_EQ(balls.size(), 5u) << "the front ball and four waiting";
        for (size_t i = 0; i < balls.size(); ++i) {
            SCOPED_TRACE("ball " + std::to_string(i));
            EXPECT_TRUE(Inside(balls[i], safe, Margin)) << Describe(balls[i]) << " in " << Describe(safe);
            // 48 units is 24 pixels on a 360-pixel-wide phone.
            if (i > 0) {
                EXPECT_GE(balls[i].Size().x, 48.0f) << "a waiting ball big enough to read";
                EXPECT_LE(balls[i].max.x, balls[i - 1].min.x) << "apart from the one before it";
            }
            EXPECT_FALSE(Overlap(balls[i], discRect)) << "below the disc";
        }
        EXPECT_GE(balls[0].min.x - balls[1].max.x, 12.0f) << "the front ball stands clear of the row";
        EXPECT_GT(balls[0].Size().x, balls[1].Size().x) << "and is the biggest";

        // The first-time tip is up, and it leaves the level badge and the goal line readable.
        auto rectOf = [&](const char* path) { return game.Owner().FindChild(path)->GetComponent<Platform::RectTransform>()->CanvasRect(); };
        EXPECT_GT(game.Owner().FindChild("Safe/FirstTip")->GetComponent<Platform::CanvasGroup>()->alpha, 0.9f) << "a tip is shown";
        EXPECT_FALSE(Overlap(rectOf("Safe/FirstTip"), rectOf("Safe/LevelBadge"))) << "the tip covers the level badge";
        EXPECT_FALSE(Overlap(rectOf("Safe/FirstTip"), rectOf("Safe/Goal"))) << "the tip covers the goal line";
        EXPECT_FALSE(Overlap(rectOf("Safe/FirstTip"), discRect)) << "the tip covers the disc";
    }
    Platform::Screen::SetSafeInsets({});
    Platform::Screen::SetWindow({720, 1280}, {720, 1280}, 96);
    for (auto& error : launch.log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
}

// White text on a dark pill: ink in the strips at either end of the pill (its middle rows, clear of
// the rounded corners) means the text came closer to the pill's edge than `margin`.
void ExpectMarginInside(const Testing::Picture& shot, const Platform::UiRect& pill, float margin, const std::string& what) {
    ASSERT_GT(pill.Size().x, 0.0f) << what << " is not drawn";
    const float ppu = shot.pixelsPerUnit;
    int top = int(float(shot.h) - (pill.Center().y + pill.Size().y * 0.15f) * ppu);
    int bottom = int(float(shot.h) - (pill.Center().y - pill.Size().y * 0.15f) * ppu);
    int inkLeft = 0, inkRight = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = int((pill.min.x + 5.0f) * ppu); x <= int((pill.min.x + margin) * ppu); ++x) {
            auto c = shot.At(x, y);
            inkLeft += c.x + c.y + c.z > 3 * 170;
            auto d = shot.At(int(pill.max.x * ppu) - 1 - (x - int(pill.min.x * ppu)), y);
            inkRight += d.x + d.y + d.z > 3 * 170;
        }
    EXPECT_EQ(inkLeft, 0) << what << ": text within " << margin << " of the pill's left end";
    EXPECT_EQ(inkRight, 0) << what << ": text within " << margin << " of the pill's right end";
}

// Some ink in the middle of the pill: the label is drawn at all.
int InkIn(const Testing::Picture& shot, const Platform::UiRect& pill) {
    const float ppu = shot.pixelsPerUnit;
    int ink = 0;
    for (int y = int(float(shot.h) - pill.max.y * ppu); y < int(float(shot.h) - pill.min.y * ppu); ++y)
        for (int x = int(pill.min.x * ppu); x < int(pill.max.x * ppu); ++x) {
            auto c = shot.At(x, y);
            ink += c.x + c.y + c.z > 3 * 170;
        }
    return ink;
}

using Testing::Descendant;

TEST(Layout, PillsKeepAMarginRoundTheirTextInEveryLanguageWithNumbersUpToFiveDigits) {
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    constexpr float Margin = 16.0f;
    for (auto language : {Platform::SystemLanguage::English, Platform::SystemLanguage::Russian, Platform::SystemLanguage::Polish}) {
        const std::string name = Platform::LanguageName(language);
        SCOPED_TRACE(name);
        Testing::TempDir data, out;
        {
            Launch first(data.Path(), "", Testing::TestEngine::FixedStep, 3);
            first.Save();
            first.Container().Resolve<Corvid::Localization::L10n>().SwitchLanguageTo(language);
        }
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, 1000);
        ASSERT_TRUE(launch.placed);
        ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return CurrentWindow<Orvane::Levels::GameWindow>(launch.Container()) != nullptr; }));
        launch.test.Step(30);
        auto& builder = launch.Container().Resolve<Corvid::Ui::UiBuilder>();
        auto& l10n = launch.Container().Resolve<Corvid::Localization::L10n>();
        const std::string format = l10n.Localize("level_number");
        ASSERT_NE(format.find("{0}"), std::string::npos) << format;

        Platform::FrameRenderer renderer(*backend);
        // The game window's pill first, then the home window's alone on screen.
        auto* game = CurrentWindow<Orvane::Levels::GameWindow>(launch.Container());
        Corvid::Ui::Window<>* home = nullptr;
        for (const char* number : {"1000", "88888", "", "1000", "88888"}) {
            if (!*number) {
                game->Owner().SetActive(false);
                home = &builder.CreateWindow<Orvane::Levels::HomeWindow>();
                launch.test.Step(30);
                continue;
            }
            SCOPED_TRACE(number);
            std::vector<std::pair<std::string, Platform::GameObject*>> pills;
            for (Corvid::Ui::Window<>* window : {home ? home : static_cast<Corvid::Ui::Window<>*>(game)}) {
                auto* pill = Descendant(window->Owner(), "LevelBadge");
                ASSERT_NE(pill, nullptr);
                auto& label = *pill->FindChild("level_number")->GetComponent<Platform::Text>();
                if (std::string(number) == "1000") {
                    EXPECT_NE(label.text.find("1000"), std::string::npos) << label.text << ": the level the game shows";
                }
                std::string text = format;
                text.replace(text.find("{0}"), 3, number);
                label.text = text;
                pills.emplace_back(window->Owner().Name() + " " + text, pill);
            }
            if (home) {
                pills.emplace_back("the language button", Descendant(home->Owner(), "Language"));  // its own name
            } else {
                // The ball counter of a use-every-ball level, with as many balls left.
                auto* counter = game->Owner().FindChild("Safe/BallsLeft");
                ASSERT_NE(counter, nullptr);
                counter->SetActive(true);
                auto& label = *counter->FindChild("Label")->GetComponent<Platform::Text>();
                label.text = l10n.Localize("goal_balls_left", {std::stoll(number)});
                pills.emplace_back("the ball counter " + label.text, counter);
            }
            auto shot = Testing::Shoot(*backend, renderer, out.Path(), fmt::format("level_pills_{0}_{1}_{2}.png", name, home ? "home" : "game", number));
            ASSERT_EQ(shot.w, 720);
            for (auto& [what, pill] : pills) {
                Platform::UiRect rect{};
                for (auto& item : renderer.LastFrame().ui)
                    if (&item.graphic->Owner() == pill) rect = item.screenRect;
                EXPECT_GT(InkIn(shot, rect), 200) << what << ": the label is drawn";
                ExpectMarginInside(shot, rect, Margin, what);
            }
        }
        for (auto& error : launch.log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
    }
}

}  // namespace LayoutScreenshotTests
