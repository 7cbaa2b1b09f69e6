// The revive window over its shipped template: the countdown's label and fill, the refuse control,
// the timeout, and the rewarded advertisement's outcomes, with an advertiser the test answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads.h"
#include "level/configs/level_configs.h"
#include "level/revive/revive_window.h"
#include "level/windows/level_windows.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/harness.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Levels;
using Corvid::Advertising::AdWatchResult;
using Lines = std::vector<std::string>;

// Plays the revive window against an advertiser whose result the test hands over, and checks what
// the window answers. Open builds the window with three callbacks that write rejected, revived or
// dismissed into answers; Step then moves the countdown by quarter seconds, so a duration of 2
// seconds is used up in eight frames. Pressing revive holds the countdown until End completes the
// pending task, after which the window either revives or counts on. The tests compare answers as a
// whole list, so a second answer would show.
constexpr float Frame = 0.25f;  // exact in binary: the countdown hits zero exactly

// Rewarded advertisements that are ready when told, each shown until the test ends it.
class FakeAds final : public Corvid::Advertising::IAdEventTracker {
public:
    bool HasRewardedVideos() const override { return ready; }
    // Readiness depends on the placement name, so a window that asked for a name other than Revive
    // would find nothing to show.
    bool HasRewardedVideoAndNotCapped(const std::string& placement) const override { return ready && placement == "Revive"; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return false; }
    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string&) override {
        return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    }
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override {
        shown.push_back(placement);
        // A fresh source for each showing; the one before may already hold its result and could
        // not be completed again.
        showing = {};
        return showing.Task();
    }
    void ShowBanner() override {}
    void HideBanner() override {}
    // The fixture's destructor calls this once more after tests that already ended the
    // advertisement, so it has to tolerate a source that has its result.
    void End(AdWatchResult result) { showing.TrySetResult(result); }

    bool ready = true;
    Lines shown;
    Platform::CompletionSource<AdWatchResult> showing;
};

class ReviveWindowTest : public ::testing::Test {
protected:
    // templates is built from registry and from the engine in test, so both must stay declared
    // above it.
    ReviveWindowTest() : templates(registry, test.Engine().GetResources()) {
        Testing::RegisterPresentationTypes(registry);
        Corvid::Ui::RegisterUiComponents(registry);
        RegisterLevelWindows(registry);
        configs.ReviveConfig.Duration = 2.0f;
        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::Resources>().FromInstance(test.Engine().GetResources());
        container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
        container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
        container.Bind<Corvid::Advertising::IAdEventTracker>().FromInstance(ads);
        container.Bind<LevelBasedConfigs>().FromInstance(configs);
        container.Bind<Corvid::Ui::UiBuilder>().AsSingle();
        auto& root = templates.Instantiate(
            nlohmann::json{{"name", "Root"},
                           {"components", {{{"type", "Canvas"}}, {{"type", "UiRoot"}, {"windowsParent", "Root/Windows"},
                                                                  {"popUpsParent", "Root/PopUps"}, {"back", "UI/Back"}}}},
                           {"children", {{{"name", "Windows"}}, {{"name", "PopUps"}}}}},
            test.Engine().Scenes().Persistent());
        Platform::InjectGameObject(container, root);
    }
    // Runs while the members are still alive, so code waiting on the task can still reach the
    // container and answers.
    ~ReviveWindowTest() override { ads.End(AdWatchResult::Closed); }  // no advertisement outlives the test

    ReviveWindow& Open() {
        auto options = std::make_shared<ReviveWindowOptions>();
        options->OnReject = [this] { answers.push_back("rejected"); };
        options->OnSuccess = [this] { answers.push_back("revived"); };
        options->OnDismissed = [this] { answers.push_back("dismissed"); };
        auto& window = container.Resolve<Corvid::Ui::UiBuilder>().CreateWindowWithOptions<ReviveWindow>(options);
        return window;
    }
    void Step(int frames = 1) { test.Engine().StepFrames(frames, Frame); }
    bool IsOpen() { return !container.Resolve<Corvid::Ui::UiBuilder>().CurrentWindows().empty(); }
    static void Press(Platform::Button& button) {
        button.OnPointerDown({0, 0});
        button.OnPointerUp({0, 0}, true);
    }
    static std::string View(ReviveWindow& w) {
        // The cast cuts the fraction off: a fill of 0.875 reads 87% and 0.625 reads 62%.
        return w.secondsLabel->text + " " + std::to_string(static_cast<int>(w.fillImage->fillAmount * 100)) + "%";
    }

    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Platform::DiContainer container;
    FakeAds ads;
    LevelBasedConfigs configs;
    Lines answers;
};

TEST_F(ReviveWindowTest, TheCountdownShowsWholeSecondsUpAndADrainingFillThenRefusesAtZero) {
    auto& window = Open();
    ASSERT_TRUE(window.secondsLabel && window.fillImage && window.reviveButton && window.refuseButton);
    Lines views;
    for (int frame = 0; frame < 7; ++frame) {
        Step();
        views.push_back(View(window));
    }
    // After the first frame 1.75 seconds are left, which rounds up to 2, with 1.75 / 2 = 0.875 of
    // the fill. The fourth frame leaves exactly 1 second, so the label turns to 1 there and not a
    // frame later.
    EXPECT_EQ(views, (Lines{"2 87%", "2 75%", "2 62%", "1 50%", "1 37%", "1 25%", "1 12%"}));
    EXPECT_EQ(answers, Lines{});
    Step();  // zero: refused, closed and, at the end of the frame, gone
    EXPECT_EQ(answers, Lines{"rejected"});
    EXPECT_FALSE(IsOpen());
    Step(2);
    EXPECT_EQ(answers, Lines{"rejected"}) << "answered once; gone without a second word";
}

TEST_F(ReviveWindowTest, TheRefuseControlRefusesAtOnceAndTheWindowAnswersOnlyOnce) {
    auto& window = Open();
    Step();
    Press(*window.refuseButton);
    EXPECT_EQ(answers, Lines{"rejected"});
    EXPECT_FALSE(IsOpen());
    // No frame has passed since the first press, so the closed window still exists and can be
    // pressed. Calling Revive directly goes around the button as well, and still no advertisement
    // may be shown.
    Press(*window.refuseButton);
    window.Revive();
    Step(20);
    EXPECT_EQ(answers, Lines{"rejected"});
    EXPECT_TRUE(ads.shown.empty());
}

TEST_F(ReviveWindowTest, AWatchedAdvertisementRevivesAndTheCountdownCannotRunOutWhileItShows) {
    auto& window = Open();
    Step(2);
    Press(*window.reviveButton);
    EXPECT_EQ(ads.shown, Lines{"Revive"});
    EXPECT_FALSE(window.reviveButton->interactable);
    Step(40);  // far past the countdown's end
    // Two frames before the press took half a second: 2.0 - 0.5 = 1.5. The forty frames since
    // then, ten seconds, took nothing.
    EXPECT_EQ(window.TimeLeft(), 1.5f);
    EXPECT_EQ(answers, Lines{});
    EXPECT_TRUE(IsOpen());
    ads.End(AdWatchResult::Watched);
    EXPECT_EQ(answers, Lines{"revived"});
    EXPECT_FALSE(IsOpen());
}

TEST_F(ReviveWindowTest, AnyOtherOutcomeSetsTheCountdownRunningFromWhereItStood) {
    const AdWatchResult outcomes[] = {AdWatchResult::Closed, AdWatchResult::NotAvailable, AdWatchResult::Disabled,
                                      AdWatchResult::Clicked};
    for (auto outcome : outcomes) {
        SCOPED_TRACE(static_cast<int>(outcome));
        for (bool readyAfter : {true, false}) {
            answers.clear();
            // The round before may have left this false, and then the press below would show no
            // advertisement.
            ads.ready = true;
            auto& window = Open();
            Step(3);
            Press(*window.reviveButton);
            Step(10);
            ads.ready = readyAfter;
            ads.End(outcome);
            EXPECT_EQ(answers, Lines{});
            // Three frames ran before the press, 2.0 - 0.75 = 1.25, and the ten during the
            // advertisement are not counted. Four more leave 0.25 and the fifth reaches zero.
            EXPECT_EQ(window.TimeLeft(), 1.25f);
            EXPECT_EQ(window.reviveButton->interactable, readyAfter) << "the button follows the advertisement's readiness";
            Step(4);
            EXPECT_EQ(window.TimeLeft(), 0.25f) << "counting again";
            Step();
            EXPECT_EQ(answers, Lines{"rejected"});
            Step();
        }
    }
}

TEST_F(ReviveWindowTest, WithNoAdvertisementReadyTheButtonShowsNothingAndTheCountdownGoesOn) {
    ads.ready = false;
    auto& window = Open();
    Step();
    Press(*window.reviveButton);
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_FALSE(window.reviveButton->interactable);
    Step();
    EXPECT_EQ(window.TimeLeft(), 1.5f);
    // Two frames have run, so six more complete the eight that use up 2 seconds.
    Step(6);
    EXPECT_EQ(answers, Lines{"rejected"});
}

TEST_F(ReviveWindowTest, AWindowDestroyedBeforeAnsweringSaysSoOnceAndAnAdvertisementEndingLaterChangesNothing) {
    auto& window = Open();
    Step();
    Press(*window.reviveButton);
    window.Owner().Destroy();
    Step();
    EXPECT_EQ(answers, Lines{"dismissed"});
    // Watched is the result that would revive an open window, so it shows best that the late
    // ending no longer reaches the callbacks.
    ads.End(AdWatchResult::Watched);
    Step();
    EXPECT_EQ(answers, Lines{"dismissed"});

    answers.clear();
    auto& answered = Open();
    Step();
    Press(*answered.refuseButton);
    Step();
    EXPECT_EQ(answers, Lines{"rejected"}) << "a window that answered and closed says nothing more";
}

}  // namespace
