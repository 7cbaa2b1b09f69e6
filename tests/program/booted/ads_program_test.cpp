// Advertising inside the whole program: which provider each build binds, and a rewarded and an
// interstitial advertisement through the shipped build's mediation stand-in, with the real sound
// module muted while each plays.

#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/advertiser.h"
#include "ads/applovin_max/applovin_max_ad_provider.h"
#include "ads/fake/fake_ad_provider.h"
#include "ads/no_ad_provider.h"
#include "support/program_boot.h"
#include "sound/sound.h"

namespace {

using namespace Corvid::Advertising;

// Boots the whole program in the given environment and steps it until a level is current. A wait
// that runs out leaves `started` false, so each test asserts it before it dereferences
// Container().
struct AdsLaunch {
    explicit AdsLaunch(Corvid::AppEnvironment environment)
        : boot(test, [&](Splotter::LoaderSetup& setup) { setup.environment = environment; }) {
        // The container pointer is tested first because it can still be null while the program
        // boots; only then is the level provider resolved.
        started = Testing::StepUntil(test, [this] { return Container() && Container()->Resolve<Orvane::Levels::ILevelProvider>().CurrentLevel(); });
    }
    Platform::DiContainer* Container() { return boot.Container(); }

    // Declared before `boot`, whose constructor takes it: members are built in this order and
    // destroyed in reverse, so the engine outlives the program booted on it.
    Testing::TestEngine test;
    Testing::ProgramBoot boot;
    bool started = false;
};

TEST(AdsInProgram, EachBuildBindsItsProvider) {
    using Corvid::BuildType;
    using Corvid::PlatformType;
    struct Case {
        BuildType build;
        PlatformType platform;
        const char* provider;
    };
    // Platform and build both decide: Debug gives mediation on Android but the fake in the editor,
    // and the editor with Release gets none.
    const Case cases[] = {
        {BuildType::Release, PlatformType::Android, "mediation"},  // the shipped build
        {BuildType::Debug, PlatformType::Android, "mediation"},    // a network bound first wins over the fake
        {BuildType::Release, PlatformType::IOS, "mediation"},
        {BuildType::Debug, PlatformType::Editor, "fake"},
        {BuildType::Release, PlatformType::Editor, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        // Each case boots a program of its own, torn down at the end of the pass before the next
        // one starts.
        AdsLaunch launch({c.build, c.platform});
        ASSERT_TRUE(launch.started);
        auto& provider = launch.Container()->Resolve<IAdProvider>();
        // A pointer dynamic_cast yields null on a mismatch, so the chain falls through to the next
        // type; an unexpected provider ends as "other" and fails the comparison.
        const char* bound = dynamic_cast<ApplovinMax::ApplovinMaxAdProvider*>(&provider) ? "mediation"
                            : dynamic_cast<Fake::FakeAdProvider*>(&provider)             ? "fake"
                            : dynamic_cast<NoAdProvider*>(&provider)                     ? "none"
                                                                                         : "other";
        EXPECT_STREQ(bound, c.provider);
    }
}

TEST(AdsInProgram, TheShippedBuildShowsThroughTheStandInWithTheGameMuted) {
    AdsLaunch launch({});
    ASSERT_TRUE(launch.started);
    auto& c = *launch.Container();
    auto& ads = c.Resolve<IAdEventTracker>();
    auto& advertiser = c.Resolve<IAdvertiser>();
    // IsMuted is asked of the concrete class. The pointer cast gives null if another
    // implementation is bound, which the next line catches.
    auto* sounds = dynamic_cast<Corvid::Sounds::Sounds*>(&c.Resolve<Corvid::Sounds::ISounds>());
    ASSERT_NE(sounds, nullptr);
    std::vector<std::string> signals;
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto started = bus.Subscribe<RewardedAdStarted>([&](const RewardedAdStarted& s) { signals.push_back("started " + s.placement); });
    auto watched = bus.Subscribe<RewardedAdWatched>(
        [&](const RewardedAdWatched& s) { signals.push_back("watched " + s.placement + " " + ToString(s.result)); });

    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return ads.HasRewardedVideos(); }, Testing::TestEngine::FixedStep, 60 * 60))
        << "the stand-in loads a rewarded advertisement (retrying while it finds no fill)";
    auto rewarded = ads.ShowRewardedAd("Revive");
    // No step runs between the call and this check, so the mute has to happen inside
    // ShowRewardedAd itself.
    EXPECT_TRUE(sounds->IsMuted());
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return rewarded.IsDone(); }, Testing::TestEngine::FixedStep, 60 * 10));
    EXPECT_EQ(rewarded.Get(), AdWatchResult::Watched) << "the stand-in always rewards a rewarded advertisement it shows";
    EXPECT_FALSE(sounds->IsMuted());
    // Comparing the whole list pins the order and the number of signals: a repeated start or a
    // missing watch fails.
    EXPECT_EQ(signals, (std::vector<std::string>{"started Revive", "watched Revive Watched"}));

    // The shipped "interstitial" config gates nothing and caps nothing: a loaded one may show.
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return advertiser.RequestInterstitial("LevelCompleted", 1); },
                                     Testing::TestEngine::FixedStep, 60 * 60));
    // Shown in the same step in which RequestInterstitial agreed, under the same placement name.
    auto interstitial = ads.ShowInterstitialAd("LevelCompleted");
    EXPECT_TRUE(sounds->IsMuted());
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return interstitial.IsDone(); }, Testing::TestEngine::FixedStep, 60 * 10));
    // Any other result passes here, whereas the rewarded one had to be Watched.
    EXPECT_NE(interstitial.Get(), AdWatchResult::NotAvailable);
    EXPECT_FALSE(sounds->IsMuted());
}

}  // namespace
