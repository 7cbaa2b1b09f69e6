// The interstitial after a level: asked at the current level number, shown only on a yes, and the
// command held until the advertisement is over.

#include <gtest/gtest.h>

#include "game/flow/show_ad_command.h"
#include "hits_world.h"

namespace {

using namespace Corvid::Advertising;
using Orvane::Splotter::ShowAdCommand;
using Orvane::Splotter::ShowLevelCompletedAdCommand;
using Orvane::Splotter::ShowLevelFailedAdCommand;

// Records each request as text, such as "LevelFailed at 7", and gives back whatever `answer`
// holds. It starts as a no, so a test has to opt in to the advertisement.
class AnsweringAdvertiser final : public IAdvertiser {
public:
    bool RequestInterstitial(const std::string& placement, int level) override {
        asked.push_back(placement + " at " + std::to_string(level));
        return answer;
    }
    bool answer = false;
    std::vector<std::string> asked;
};

// Hands out a task that stays unfinished until the test completes `pending`, which lets the test
// look at the command while the advertisement is still on.
class PendingAds final : public IAdEventTracker {
public:
    bool HasRewardedVideos() const override { return false; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return false; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return true; }
    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override {
        shown.push_back(placement);
        return pending.Task();
    }
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string&) override {
        ADD_FAILURE() << "an interstitial command showed a rewarded advertisement";
        // ADD_FAILURE does not stop the test, so a finished task is returned to keep a wrong call
        // from waiting forever.
        return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    }
    void ShowBanner() override {}
    void HideBanner() override {}
    std::vector<std::string> shown;
    Platform::CompletionSource<AdWatchResult> pending;
};

// Runs one command type through a no and then a yes. Both runs share the same fakes, so the checks
// after the no must come before the answer is changed.
template <class T>
void Check(const char* placement) {
    SCOPED_TRACE(placement);
    AnsweringAdvertiser advertiser;
    PendingAds ads;
    HitsWorld::ScriptedLevel levels;
    levels.Set(7, {});

    T refused(advertiser, ads, levels);
    // Run is called through the ICommand interface. No frame is stepped, so a refused command has
    // to finish within the call itself.
    auto run = static_cast<Corvid::ICommand&>(refused).Run();
    EXPECT_TRUE(run.IsDone()) << "a no ends the command at once";
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_EQ(advertiser.asked, (std::vector<std::string>{std::string(placement) + " at 7"}));

    advertiser.answer = true;
    // A new command object is used for the yes, so nothing left from the refused run can affect
    // it.
    T allowed(advertiser, ads, levels);
    run = static_cast<Corvid::ICommand&>(allowed).Run();
    EXPECT_EQ(ads.shown, (std::vector<std::string>{placement}));
    EXPECT_FALSE(run.IsDone()) << "held while the advertisement plays";
    // Completing the task must resume the command straight away, because the next line checks it
    // without stepping a frame.
    ads.pending.TrySetResult(AdWatchResult::Closed);
    EXPECT_TRUE(run.IsDone());
}

TEST(ShowAdCommand, AsksAtTheCurrentLevelAndShowsOnlyOnAYes) {
    Check<ShowLevelCompletedAdCommand>("LevelCompleted");
    Check<ShowLevelFailedAdCommand>("LevelFailed");
}

}  // namespace
