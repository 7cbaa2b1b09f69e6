// An area's disc drawn off-screen with the OpenGL backend, driven through its operations:
// at rest, mid fill sweep, mid division and mid explosion; and the weapon's row of balls below it.
// SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/erased/erased_sectors.h"
#include "game/level_view/level_view.h"
#include "game/splotter_installer.h"
#include "game/target/hit_target.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/player_data.h"
#include "game/weapon/weapon.h"
#include "game/weapon_fakes.h"
#include "level/loading/area_templates.h"
#include "platform/di.h"
#include "platform/render.h"
#include "support/screenshot.h"
#include "platform/sdl.h"
#include "support/harness.h"
#include "support/level_fixture.h"

namespace {

using namespace Orvane::Splotter;

// A shot with a colour counter. Tests compare amounts of pixels with wide margins instead of whole
// pictures, so small drawing differences between machines don't matter.
struct Pixels : Testing::Picture {
    // Pixels within `tolerance` of the colour, in rows [top, bottom).
    int Count(glm::vec4 color, int top, int bottom, int tolerance = 40) const {
        // Palette colours run from 0 to 1 and are cut, not rounded, to whole steps: 0.5 becomes
        // 127. Each channel must then lie within the tolerance by itself, so with 40 a channel of
        // 127 accepts 87 to 167.
        glm::ivec3 c(glm::vec3(color) * 255.0f);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < w; ++x) {
                auto p = At(x, y);
                n += std::abs(p.x - c.x) <= tolerance && std::abs(p.y - c.y) <= tolerance && std::abs(p.z - c.z) <= tolerance;
            }
        return n;
    }
};

// Builds the game's presentation on a real OpenGL backend with a fixed light and camera. A test
// loads an area, steps the engine to the moment it wants and takes a shot; the fake level, player
// and colours stand in for the rest of the game.
class TargetScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The shot is 720 wide and 1280 high, and the row numbers used by the tests, such as 400
        // to 850 for the disc, count on that height.
        backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
        // Skipping leaves SetUp at once, so the test body doesn't run. TearDown still does, and
        // resetting an empty backend does nothing.
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        Testing::RegisterPresentationTypes(registry);
        Orvane::Levels::RegisterLevelComponents(registry);
        RegisterSplotterComponents(registry);
        templates = std::make_unique<Platform::TemplateBuilder>(registry, test.Engine().GetResources());

        container.Bind<Platform::TemplateBuilder>().FromInstance(*templates);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
        container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
        container.Bind<IPaletteProvider, PaletteSettings>().FromResourceSettings();
        container.Bind<HitTargetAnimationSettings>().FromResourceSettings();
        container.Bind<LevelsEnvironmentSettings>().FromResourceSettings();
        WeaponFakes::BindShippedPools(container);
        // The fixed seed keeps random choices the same from run to run, so the pixel limits see
        // the same picture.
        container.Bind<Orvane::Levels::IRandom, Orvane::Levels::StdRandom>().FromInstance(std::make_shared<Orvane::Levels::StdRandom>(Orvane::Levels::RandomSeed{7u}));
        container.Bind<Platform::MainCamera>().FromInstance(std::make_shared<Platform::MainCamera>());
        container.Bind<IMainCameraSource, EngineMainCamera>().AsSingle();
        container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<WeaponsSettings>().FromResourceSettings();
        container.Bind<IBulletsColorProvider, WeaponFakes::ScriptedColors>().FromInstance(colors);
        container.Bind<Orvane::Levels::ILevelProvider, WeaponFakes::PlayedLevel>().FromInstance(playedLevel);
        container.Bind<IPlayerData, WeaponFakes::SavedWeapon>().FromInstance(player);
        container.Bind<ILevelViewProvider, GameFakes::FixedViews>().FromInstance(views);
        container.Start();

        auto& scene = test.Engine().Scenes().Persistent();
        scene.CreateObject("Environment").AddComponent<Platform::RenderSettings>();
        auto& sun = scene.CreateObject("Sun");
        sun.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-50.0f, 30.0f, 0.0f)));
        sun.AddComponent<Platform::Light>();
        auto& camera = scene.CreateObject("Camera");
        // Placed at x = 0 without any turn, so what lies at x = 0 in the scene falls on the middle
        // column; the weapon test compares with that column.
        camera.GetTransform().localPosition = {0.0f, 0.5f, 11.0f};
        camera.AddComponent<Platform::Camera>().fieldOfView = 55.0f;
    }
    // Lets the backend go while the engine and its scene still exist, ahead of the members' own
    // destruction.
    void TearDown() override { backend.reset(); }

    // A fixture area, whose sectors and balls the shots below count on.
    LevelView& Area(const std::string& id) { return AreaFrom(Testing::LevelFixture::Source() / "Areas" / (id + ".json")); }

    LevelView& AreaFrom(const std::filesystem::path& path) {
        std::ifstream file(path);
        auto area = nlohmann::json::parse(file);
        // The disc is held still (no turning component) so that every shot is the same.
        auto& target = area["children"][0]["children"][0];  // Stand/Target
        // Erasing returns the element after the removed one, so the iterator moves by one only
        // when nothing was erased.
        for (auto it = target["components"].begin(); it != target["components"].end();)
            it = (*it)["type"] == "HitTargetRotation" ? target["components"].erase(it) : it + 1;
        auto& made = templates->Instantiate(area, test.Engine().Scenes().Persistent(), nullptr);
        Platform::InjectGameObject(container, made);
        auto* view = made.GetComponent<LevelView>();
        // The provider and the colour queue are set before LoadLevel, as in the headless weapon
        // tests, because loading the level also loads the weapon.
        views.view = view;
        colors.waiting.assign(view->BallColors.begin(), view->BallColors.end());
        view->LoadLevel();
        test.Step(2);
        return *view;
    }

    Pixels Shoot(const std::string& name) { return Testing::Shoot<Pixels>(*backend, out.Path(), name); }

    // Expected colours come from the same palette the game draws with, so a changed palette
    // changes both sides of a check.
    glm::vec4 Color(const std::string& id) { return container.Resolve<IPaletteProvider>().GetPalette(id).color; }

    Platform::ComponentRegistry registry;
    std::unique_ptr<Platform::TemplateBuilder> templates;
    Platform::SignalBus bus;
    WeaponFakes::ScriptedColors colors;
    WeaponFakes::PlayedLevel playedLevel;
    WeaponFakes::SavedWeapon player;
    GameFakes::FixedViews views;
    Platform::DiContainer container;
    Testing::TestEngine test;  // its objects go before the services they use
    std::unique_ptr<Platform::GlRenderBackend> backend;
    Testing::TempDir out;
};

// Rows of the shot: the disc sits in the middle third; what falls off it ends up below.
constexpr int DiscTop = 400, DiscBottom = 850;

// One disc goes through all the stages in turn, so each stage starts from what the one before left
// behind. The steps between the shots let a running animation end before the next begins.
TEST_F(TargetScreenshot, TheDiscAtRestMidSweepMidDivisionAndMidExplosion) {
    auto& view = Area("meadow_shift");
    auto& target = *view.HitTarget;
    auto rest = Shoot("target_rest.png");
    ASSERT_GT(rest.w, 0);
    const int greenAtRest = rest.Count(Color("green"), DiscTop, DiscBottom);
    EXPECT_GT(greenAtRest, 20000) << "three green sectors make most of the disc";
    EXPECT_GT(rest.Count(Color("red"), DiscTop, DiscBottom), 5000);
    EXPECT_GT(rest.Count(Color("blue"), DiscTop, DiscBottom), 5000);

    // The biggest green sector turns yellow from the bottom: partway, both colours are in it.
    auto& big = *target.ActiveElements()[4];
    target.ChangeColor(big, "yellow");
    test.Step(6);  // the sweep has come up from below the rim over the sector's lower part
    auto sweep = Shoot("target_mid_fill.png");
    const int yellowMid = sweep.Count(Color("yellow"), DiscTop, DiscBottom);
    EXPECT_GT(yellowMid, 1000);
    // Starting at row 530 leaves out the other green sectors, which lie higher, so the green found
    // here can only belong to the sector being filled.
    EXPECT_GT(sweep.Count(Color("green"), 530, DiscBottom), 500) << "its upper part still green (the other greens are higher)";
    // Green has to fall by more than half of the yellow that appeared: with 8000 yellow pixels, by
    // more than 4000. The slack covers pixels at the edge of the sweep that match neither colour.
    EXPECT_LT(sweep.Count(Color("green"), DiscTop, DiscBottom), greenAtRest - yellowMid / 2);
    test.Step(20);

    target.DivideElement(*target.ActiveElements()[0], 0.0f, 3, "purple");
    // Far enough for the purple parts to be visible, not yet the end of the division; the 30 steps
    // after the shot finish it.
    test.Step(22);
    auto division = Shoot("target_mid_division.png");
    EXPECT_GT(division.Count(Color("purple"), DiscTop, DiscBottom), 3000);
    test.Step(30);

    target.DestroyTarget();
    test.Step(20);
    auto explosion = Shoot("target_mid_explosion.png");
    // By now the sweep has ended and yellow fills its whole sector, so a disc still in place would
    // have more yellow than the mid-sweep shot, not less.
    EXPECT_LT(explosion.Count(Color("yellow"), DiscTop, DiscBottom), yellowMid) << "the pieces leave the disc";
    int sectorColoured = 0;
    // Counts over the full height, because the pieces have left the disc's rows.
    for (const char* id : {"green", "red", "blue", "yellow", "purple"}) sectorColoured += explosion.Count(Color(id), 0, explosion.h);
    EXPECT_GT(sectorColoured, 5000) << "and are still in sight";
    // Each element of the chart must have become one erased sector, none lost and none doubled.
    EXPECT_EQ(container.Resolve<ErasedSectorsSpawner>().ErasedSectors().size(), target.Chart().Elements().size());
}

TEST_F(TargetScreenshot, EveryShippedAreaShowsItsSectorsInTheirColours) {
    std::vector<std::filesystem::path> areas;
    for (const auto& entry : std::filesystem::directory_iterator(test.Engine().GetResources().Root() / "Areas")) areas.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes runs go through the areas alike.
    std::sort(areas.begin(), areas.end());
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(areas.empty());
    for (const auto& path : areas) {
        SCOPED_TRACE(path.stem().string());
        auto& view = AreaFrom(path);
        auto shot = Shoot("area_" + path.stem().string() + ".png");
        ASSERT_GT(shot.w, 0);
        // The count is per colour, not per sector: two sectors of one colour are both satisfied by
        // the same pixels.
        for (auto* sector : view.HitTarget->ActiveElements())
            EXPECT_GT(shot.Count(Color(sector->color), DiscTop, DiscBottom), 2000) << sector->color;
        // The area is removed and a frame stepped before the next one loads, or two discs would
        // stand in the same place in the next shot.
        view.Owner().Destroy();
        test.Step();
    }
}

TEST_F(TargetScreenshot, TheWeaponShowsItsRowOfBallsLeftOfTheFiringPoint) {
    auto& view = Area("meadow_ring");  // blue, red, yellow, blue, red, yellow
    auto& weapon = *view.LevelWeaponData.Weapon;
    bool loaded = false;
    weapon.ResetWeapon([&] { loaded = true; });
    // The pop-in needs frames, and a shot taken before its report would catch balls still growing.
    for (int i = 0; i < 300 && !loaded; ++i) test.Step();
    ASSERT_TRUE(loaded);
    auto shot = Shoot("weapon_row.png");
    ASSERT_GT(shot.w, 0);
    // Below the disc, the front ball sits at the centre column and the waiting ones to its left.
    auto columnsOf = [&](const std::string& id) {
        glm::ivec3 c(glm::vec3(Color(id)) * 255.0f);
        // A colour that isn't found keeps lo at the width and hi at -1. That -1 would pass the
        // checks for lying left of the middle, which is why the pixel counts are checked first.
        int lo = shot.w, hi = -1, n = 0;
        // Starts below the disc, whose sectors have the same colours as the balls.
        for (int y = DiscBottom; y < shot.h; ++y)
            for (int x = 0; x < shot.w; ++x) {
                auto p = shot.At(x, y);
                if (std::abs(p.x - c.x) <= 40 && std::abs(p.y - c.y) <= 40 && std::abs(p.z - c.z) <= 40) lo = std::min(lo, x), hi = std::max(hi, x), ++n;
            }
        return std::tuple{lo, hi, n};
    };
    // Five of the six balls are in the row: blue, red, yellow, blue, red from slot 0 to 4. The
    // leftmost blue therefore belongs to slot 3 and the rightmost to the front ball.
    auto [blueLo, blueHi, blue] = columnsOf("blue");
    auto [redLo, redHi, red] = columnsOf("red");
    auto [yellowLo, yellowHi, yellow] = columnsOf("yellow");
    EXPECT_GT(blue, 300) << "the front ball and one waiting blue ball";
    EXPECT_GT(red, 100);
    EXPECT_GT(yellow, 100);
    EXPECT_GT(blueHi, shot.w / 2) << "the front ball is blue and sits at the firing point, mid-screen";
    EXPECT_LT(redHi, shot.w / 2) << "every waiting ball is to the left of the firing point";
    EXPECT_LT(yellowHi, shot.w / 2);
    // Loading order runs leftwards: the second red (slot 4) outermost, then the second blue, then
    // the first yellow.
    EXPECT_LT(redLo, blueLo);
    // Slot 3 against slot 2: a row laid out in the reverse order, or to the right, would fail
    // here.
    EXPECT_LT(blueLo, yellowLo);
}

}  // namespace
