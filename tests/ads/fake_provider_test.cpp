// The development provider: ready only after its start-up delay, every show a window whose buttons
// decide the outcome, and a newer show or a forced close ending the open one as Closed.

#include <gtest/gtest.h>

#include "ads/advertising_installer.h"
#include "ads/fake/fake_ad_provider.h"
#include "ads/fake/fake_ad_window.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "support/harness.h"
#include "ui/ui.h"

namespace {

using namespace Corvid::Advertising;
using Corvid::Advertising::Fake::FakeAdProvider;
using Corvid::Advertising::Fake::FakeAdWindow;

// Drives the development provider frame by frame through the same steps a game takes: a container
// binding, a show, a window and a click. The fixture builds a small engine, registers the
// component types, binds the services and instantiates a UiRoot whose Windows and PopUps children
// are named as its two parents. Each test then starts a show, steps frames where the window needs
// them, and reads the outcome from the returned show. The last test needs no fixture, since it
// checks a static size calculation.
class FakeProviderFixture : public ::testing::Test {
protected:
    FakeProviderFixture() : templates(registry, test.Engine().GetResources()) {
        // Registration comes before Instantiate, because the root's template names its components
        // by type.
        Testing::RegisterPresentationTypes(registry);
        Corvid::Ui::RegisterUiComponents(registry);
        RegisterAdvertisingComponents(registry);
        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::Resources>().FromInstance(test.Engine().GetResources());
        container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<Platform::ScreenMetrics>().FromInstance(std::make_shared<Platform::ScreenMetrics>());
        container.Bind<Corvid::Ui::UiBuilder>().AsSingle();
        container.Bind<FakeAdProvider>().AsSingle();
        auto& root = templates.Instantiate(
            nlohmann::json{{"name", "Root"},
                           {"components", {{{"type", "Canvas"}},
                                           {{"type", "UiRoot"}, {"windowsParent", "Root/Windows"}, {"popUpsParent", "Root/PopUps"},
                                            {"rootType", "Local"}}}},
                           {"children", {{{"name", "Windows"}}, {{"name", "PopUps"}}}}},
            test.Engine().Scenes().Persistent());
        // The root was built by the template builder without the container, so its components are
        // injected separately, once every binding is in place.
        Platform::InjectGameObject(container, root);
    }

    // Bound as single, so repeated calls reach the same provider and the window opened by an
    // earlier call can be found.
    FakeAdProvider& Provider() { return container.Resolve<FakeAdProvider>(); }
    // Throws instead of handing back null, so a window that never opened stops the test with a
    // clear reason.
    FakeAdWindow& Window() {
        auto* window = Provider().OpenWindow();
        if (!window) throw std::logic_error("no advertisement window is open");
        return *window;
    }

    // Order matters: templates is initialised from test and registry, so both must be declared
    // before it.
    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Platform::DiContainer container;
};

TEST_F(FakeProviderFixture, IsNotReadyForItsFirstFourSecondsAndReadyAfterwards) {
    Provider().Start();
    test.Step(239);  // just under 4 s of frames
    EXPECT_FALSE(Provider().HasRewardedVideos());
    EXPECT_FALSE(Provider().HasInterstitialAndNotCapped("LevelCompleted"));
    // 241 frames by now, about 4.02 s at 60 frames a second, so the delay has just passed.
    test.Step(2);
    EXPECT_TRUE(Provider().HasRewardedVideos());
    EXPECT_TRUE(Provider().HasRewardedVideoAndNotCapped("Revive"));
    EXPECT_TRUE(Provider().HasInterstitialAndNotCapped("LevelCompleted"));
    test.Step(600);
    EXPECT_TRUE(Provider().HasInterstitialVideos()) << "ready for good";
}

TEST_F(FakeProviderFixture, TheWindowShowsThePlacementAndTheButtonsDecide) {
    struct Case {
        bool rewarded;
        bool watch;
        AdWatchResult expected;
    };
    // The outcome follows the button alone: watch gives Watched and cancel gives Closed, for both
    // formats.
    for (const Case c : {Case{true, true, AdWatchResult::Watched}, Case{true, false, AdWatchResult::Closed},
                         Case{false, true, AdWatchResult::Watched}, Case{false, false, AdWatchResult::Closed}}) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded, " : "interstitial, ") + (c.watch ? "watch" : "cancel"));
        auto show = c.rewarded ? Provider().ShowRewardedAd("Revive") : Provider().ShowInterstitialAd("LevelFailed");
        test.Step();
        auto& window = Window();
        EXPECT_EQ(window.placement->text, c.rewarded ? "Revive" : "LevelFailed");
        EXPECT_EQ(window.enableWhenRewarded->ActiveSelf(), c.rewarded) << "the reward mark only for rewarded ones";
        EXPECT_FALSE(show.IsDone());
        (c.watch ? window.watchButton : window.cancelButton)->Click();
        // No frame is stepped after the click: the button itself completes the show and clears
        // OpenWindow.
        ASSERT_TRUE(show.IsDone());
        EXPECT_EQ(show.Get(), c.expected);
        EXPECT_EQ(Provider().OpenWindow(), nullptr);
        test.Step();
    }
}

TEST_F(FakeProviderFixture, ANewerShowOrAForcedCloseEndsTheOpenOneAsClosed) {
    auto first = Provider().ShowInterstitialAd("LevelCompleted");
    // Starting the second show completes the first within the same call, before any frame runs.
    auto second = Provider().ShowRewardedAd("Revive");
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(first.Get(), AdWatchResult::Closed);
    EXPECT_FALSE(second.IsDone());
    Provider().ForceCloseAd();
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Get(), AdWatchResult::Closed);
    test.Step();
    EXPECT_EQ(Provider().OpenWindow(), nullptr);
}

TEST_F(FakeProviderFixture, AWindowDestroyedByAnythingElseEndsItsShow) {
    auto show = Provider().ShowRewardedAd("Revive");
    test.Step();
    // Neither button nor ForceCloseAd is involved here; the show must still end, or whoever awaits
    // it would wait forever.
    Window().Owner().Destroy();
    test.Step(2);  // destroyed at the end of one frame; the show goes on at the next one's continuations
    ASSERT_TRUE(show.IsDone());
    EXPECT_EQ(show.Get(), AdWatchResult::Closed);
}

TEST(FakeBannerPanel, IsA320By50PointBannerAt163DotsPerInch) {
    const glm::vec2 atReference = Fake::FakeBannerPanel::SizeFor(163.0f, 720.0f, 720.0f);
    EXPECT_FLOAT_EQ(atReference.x, 320.0f);
    EXPECT_FLOAT_EQ(atReference.y, 50.0f);
    // Worked through: 320 points at 326 dots per inch take 640 pixels, and 1440 pixels spread over
    // 720 canvas units halve that to 320 again.
    const glm::vec2 twiceTheScreen = Fake::FakeBannerPanel::SizeFor(326.0f, 1440.0f, 720.0f);
    EXPECT_FLOAT_EQ(twiceTheScreen.x, 320.0f) << "a denser, wider screen keeps the banner's canvas size";
    EXPECT_FLOAT_EQ(twiceTheScreen.y, 50.0f);
}

}  // namespace
