// The development advertisement window as drawn off-screen by the OpenGL backend: its panel, its
// watch and cancel buttons, and the reward mark only on a rewarded one.
// SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/advertising_installer.h"
#include "ads/fake/fake_ad_provider.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/render.h"
#include "support/screenshot.h"
#include "platform/sdl.h"
#include "support/harness.h"
#include "ui/ui.h"

namespace {

using Corvid::Advertising::Fake::FakeAdProvider;

using Shot = Testing::Picture;

// Renders a small scene off-screen and judges it by single pixels. The fixture wires a component
// registry, a container and a UI root in that order, since the root's template names registered
// types and its injection uses the bindings. The test then shows an advertisement, steps the
// engine, takes a picture and force-closes the window, once for each kind and all in one scene.
// Colours may differ by 10 per channel, so 0x1B (27) accepts 17 to 37.
void ExpectNear(glm::ivec3 got, glm::ivec3 expected, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 10) << what;
}

class FakeWindowScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
        // The skip returns from SetUp at once and GoogleTest leaves out the test body, but
        // TearDown still runs, so it has to cope with a null backend.
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        Testing::RegisterPresentationTypes(registry);
        Corvid::Ui::RegisterUiComponents(registry);
        Corvid::Advertising::RegisterAdvertisingComponents(registry);
        templates = std::make_unique<Platform::TemplateBuilder>(registry, test.Engine().GetResources());
        container.Bind<Platform::TemplateBuilder>().FromInstance(*templates);
        container.Bind<Platform::Resources>().FromInstance(test.Engine().GetResources());
        container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<Platform::ScreenMetrics>().FromInstance(std::make_shared<Platform::ScreenMetrics>());
        container.Bind<Corvid::Ui::UiBuilder>().AsSingle();
        container.Bind<FakeAdProvider>().AsSingle();
        auto& scene = test.Engine().Scenes().Persistent();
        scene.CreateObject("Camera").AddComponent<Platform::Camera>();
        // windowsParent and popUpsParent are paths that repeat the names of this object and its
        // children, so a rename has to change both. Anchors from 0 to 1 with no extra size stretch
        // Windows over its parent.
        auto& root = templates->Instantiate(
            nlohmann::json{{"name", "Root"},
                           {"components", {{{"type", "Canvas"}},
                                           {{"type", "UiRoot"}, {"windowsParent", "Root/Windows"}, {"popUpsParent", "Root/PopUps"},
                                            {"rootType", "Local"}}}},
                           {"children", {{{"name", "Windows"}, {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}},
                                         {{"name", "PopUps"}}}}},
            scene);
        Platform::InjectGameObject(container, root);
    }
    void TearDown() override { backend.reset(); }

    Shot Take(const std::string& name) { return Testing::Shoot(*backend, out.Path(), name); }

    // Members are destroyed in reverse order: the engine goes before the container, and the
    // template builder before the registry it was built with.
    Platform::ComponentRegistry registry;
    std::unique_ptr<Platform::TemplateBuilder> templates;
    Platform::DiContainer container;
    Testing::TestEngine test;
    Testing::TempDir out;
    std::unique_ptr<Platform::GlRenderBackend> backend;
};

TEST_F(FakeWindowScreenshot, ShowsItsButtonsAndTheRewardMarkOnlyWhenRewarded) {
    auto& provider = container.Resolve<FakeAdProvider>();
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        auto show = rewarded ? provider.ShowRewardedAd("Revive") : provider.ShowInterstitialAd("LevelCompleted");
        test.Step(2);
        auto shot = Take(rewarded ? "fake_ad_rewarded.png" : "fake_ad_interstitial.png");
        ASSERT_EQ(shot.w, 720);
        ASSERT_EQ(shot.h, 1280);
        // The panel is 600 x 520 in the middle; the buttons sit 40 above its bottom edge (y 900 from the top).
        ExpectNear(shot.At(20, 20), {0x1B, 0x1D, 0x23}, "the dark cover (95% over the clear colour)");
        ExpectNear(shot.At(100, 420), {0x2D, 0x33, 0x50}, "the panel, left of its text");
        // The panel ends at y 900 and the buttons at 860, so y 840 lies inside them; x 220 and 500
        // fall on either side of the centre at 360.
        ExpectNear(shot.At(220, 840), {0x3F, 0xB2, 0x6B}, "the green watch button");
        ExpectNear(shot.At(500, 840), {0xB2, 0x45, 0x3F}, "the red cancel button");
        // The reward mark is yellow text in the middle band under the placement.
        bool yellow = false;
        // A glyph covers only some of its pixels, so a 200 by 50 area is searched; both loops stop
        // at the first hit.
        for (int x = 260; x < 460 && !yellow; ++x)
            for (int y = 530; y < 580 && !yellow; ++y) {
                auto p = shot.At(x, y);
                yellow = p.r > 200 && p.g > 170 && p.b < 120;
            }
        EXPECT_EQ(yellow, rewarded);
        // The pending show must complete inside this call, as it is checked before the engine
        // steps again.
        provider.ForceCloseAd();
        EXPECT_TRUE(show.IsDone());
        test.Step(2);
    }
}

}  // namespace
