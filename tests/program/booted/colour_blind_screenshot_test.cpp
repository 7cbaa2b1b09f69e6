// Colour-blind mode over the running game, drawn off-screen with OpenGL at the narrowest phone width
// the game must read at: switched on from the home screen's settings row, every coloured sector and
// every ball shows its symbol; switched off, none does; and the switch survives a restart.
// SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/accessibility/colour_symbols.h"
#include "game/level_view/level_view.h"
#include "game/target/hit_target.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "sound/localized_settings_toggle.h"
#include "support/program_boot.h"
#include "support/screenshot.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Splotter;
using Testing::Launch;

Platform::GameObject* NamedBelow(Platform::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (auto& child : root.Children())
        if (auto* found = NamedBelow(*child, name)) return found;
    return nullptr;
}

void PressToggle(Platform::Selectable& control) {
    control.OnPointerDown({0.0f, 0.0f});
    control.OnPointerUp({0.0f, 0.0f}, true);
}

class ColourBlindScreens : public ::testing::Test {
protected:
    static constexpr int StartLevel = 3;

    // A symbol's object, where it is, and whether its middle is filled (a ring's is not).
    struct Mark {
        Platform::GameObject* object;
        bool onSector;
        bool solidMiddle;
    };

    void SetUp() override {
        {
            Launch first(data.Path(), "", Testing::TestEngine::FixedStep, StartLevel);
            ASSERT_TRUE(first.placed);
            first.Save();
        }
        launch = std::make_unique<Launch>(data.Path());
        ASSERT_TRUE(launch->placed);
        backend = Platform::GlRenderBackend::Create({"test", 360, 640, true});
    }
    void TearDown() override { backend.reset(); }

    Testing::Picture Take(const std::string& name) { return Testing::Shoot(*backend, out.Path(), name); }

    Platform::Toggle& SwitchTile() {
        auto& builder = launch->Container().Resolve<Corvid::Ui::UiBuilder>();
        for (auto* window : builder.CurrentWindows())
            if (auto* tile = NamedBelow(window->Owner(), "ColourBlind")) return *tile->GetComponent<Platform::Toggle>();
        throw std::runtime_error("no colour-blind switch on screen");
    }

    // Every symbol object made so far under the level's sectors and on its balls, shown or not.
    std::vector<Mark> Marks() {
        std::vector<Mark> marks;
        auto& kit = launch->Container().Resolve<SymbolKit>();
        auto* view = launch->Container().Resolve<ILevelViewProvider>().Level();
        if (!view) return marks;
        std::vector<Platform::GameObject*> found;
        std::function<void(Platform::GameObject&)> walk = [&](Platform::GameObject& object) {
            if (object.Name() == SymbolKit::ObjectName) {
                auto* renderer = object.GetComponent<Platform::MeshRenderer>();
                bool onSector = object.Parent() && object.Parent()->Parent() == &view->HitTarget->Owner();
                marks.push_back({&object, onSector, renderer->mesh != kit.MeshOf(SymbolShape::Ring)});
            }
            for (auto& child : object.Children()) walk(*child);
        };
        for (auto* scene : launch->test.Engine().Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects()) walk(*root);
        for (auto* root : launch->test.Engine().Scenes().Persistent().RootObjects()) walk(*root);
        return marks;
    }

    glm::vec2 OnScreen(const Platform::GameObject& object) {
        auto* camera = launch->Container().Resolve<IMainCameraSource>().MainCamera();
        return glm::vec2(camera->WorldToScreenPoint(object.GetTransform().Position()));
    }

    static bool IsInk(glm::ivec3 p) {
        auto near = [&](glm::ivec3 c) { return std::abs(p.x - c.x) <= 12 && std::abs(p.y - c.y) <= 12 && std::abs(p.z - c.z) <= 12; };
        return near({255, 255, 255}) || near({20, 23, 28});
    }

    Testing::TempDir data, out;
    std::unique_ptr<Launch> launch;
    std::unique_ptr<Platform::GlRenderBackend> backend;
};

TEST_F(ColourBlindScreens, SymbolsShowOnSectorsAndBallsOnlyWhileTheSwitchIsOnAndItSurvivesARestart) {
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    auto& mode = launch->Container().Resolve<IColourBlindMode>();
    ASSERT_FALSE(mode.Enabled()) << "off on a first run";
    EXPECT_FALSE(SwitchTile().IsOn());
    launch->test.Step(5);
    for (auto& mark : Marks()) EXPECT_FALSE(mark.object->ActiveInHierarchy()) << "no symbol with the mode off";

    // The player turns it on in the home screen's settings row.
    PressToggle(SwitchTile());
    EXPECT_TRUE(mode.Enabled());
    // Then starts the level, which loads the weapon's row of balls.
    for (auto* window : launch->Container().Resolve<Corvid::Ui::UiBuilder>().CurrentWindows()) window->Close();
    launch->test.Step(60);
    auto on = Take("colour_blind_on_360x640.png");
    ASSERT_EQ(on.w, 360);
    int sectors = 0, balls = 0;
    std::vector<Mark> shown;
    for (auto& mark : Marks()) {
        if (!mark.object->ActiveInHierarchy() || !mark.solidMiddle) continue;
        shown.push_back(mark);
        const glm::vec2 at = OnScreen(*mark.object);
        EXPECT_TRUE(IsInk(on.At(at))) << (mark.onSector ? "sector" : "ball") << " symbol drawn at " << at.x << ", " << at.y;
        (mark.onSector ? sectors : balls) += 1;
    }
    EXPECT_GE(sectors, 4) << "level 3's coloured sectors";
    EXPECT_GE(balls, 3) << "the front ball and the row behind it";

    // Off again: the same places show the colours themselves.
    mode.Enabled(false);
    launch->test.Step(1);
    auto off = Take("colour_blind_off_360x640.png");
    for (auto& mark : shown) {
        EXPECT_FALSE(mark.object->ActiveInHierarchy());
        EXPECT_FALSE(IsInk(off.At(OnScreen(*mark.object)))) << (mark.onSector ? "sector" : "ball");
    }

    // Stored at once: a restart over the same data folder comes back with it on.
    mode.Enabled(true);
    launch.reset();
    launch = std::make_unique<Launch>(data.Path());
    ASSERT_TRUE(launch->placed);
    EXPECT_TRUE(launch->Container().Resolve<IColourBlindMode>().Enabled());
    launch->test.Step(5);
    EXPECT_TRUE(SwitchTile().IsOn());
    auto* look = SwitchTile().Owner().GetComponent<Corvid::Sounds::LocalizedSettingsToggle>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->ShowsOn());
}

}  // namespace
