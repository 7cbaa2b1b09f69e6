// The mediation provider: start-up from the settings, outcomes of every order of callbacks, the one
// pending show, the capped back-off of failed loads, revenue records, and no secret in the log.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

#include "ads/applovin_max/applovin_max_ad_provider.h"
#include "ads/applovin_max/applovin_max_settings.h"
#include "ads/ads.h"
#include "platform/log.h"
#include "scripted_sdk.h"
#include "support/harness.h"

namespace {

using namespace Corvid::Advertising;
using Corvid::Advertising::ApplovinMax::ApplovinMaxAdProvider;
using Platform::AdMediation::ErrorInfo;
using AdsTesting::ScriptedSdk;

// The shipped settings' unit ids.
const std::string Interstitial = "local-android-interstitial-0001";
const std::string Rewarded = "local-android-rewarded-0001";
const std::string Banner = "local-android-banner-0001";

// Runs the real provider against a scripted service that raises a callback only when the test
// invokes it, so each test fixes the exact order of events. The service is given the address of
// the engine's frame counter and stamps every recorded call with it, which is how the retry tests
// measure waiting time.
class MediationFixture : public ::testing::Test {
protected:
    // The initialisers lean on the member order: the service and the clock need the engine, and
    // the provider needs all three, so it is declared last and destroyed first. The folder
    // parameter lets a derived fixture start the same set-up from other settings.
    explicit MediationFixture(std::filesystem::path resources = Platform::Resources::DefaultRoot())
        : test(std::move(resources)), sdk(&test.Engine().GetTime().frameCount), clock(test.Engine()),
          provider(sdk, test.Engine().GetResources(), clock) {}

    // Started, the service up, both formats loaded.
    void StartLoaded() {
        // Two things are set for each format: the ready flag, which answers the provider's
        // readiness questions, and the Loaded callback, which tells it that a load finished.
        provider.Start();
        sdk.Initialized();
        sdk.ready[Interstitial] = sdk.ready[Rewarded] = true;
        sdk.interstitial.Loaded.Invoke(Interstitial, sdk.Ad(Interstitial));
        sdk.rewarded.Loaded.Invoke(Rewarded, sdk.Ad(Rewarded));
    }

    Testing::TestEngine test;
    ScriptedSdk sdk;
    Platform::AsyncClock clock;
    ApplovinMaxAdProvider provider;
};

TEST_F(MediationFixture, StartsTheServiceWithTheSettingsAndLoadsEveryFormatOnceItIsUp) {
    provider.Start();
    // The key must be handed over before the service is initialised, and nothing is loaded until
    // the service reports that it is up.
    EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"key local-mediation-standin-key-7f3a9c2e", "initialise"}));
    EXPECT_FALSE(provider.HasInterstitialVideos());
    sdk.Initialized();
    // Calls returns the whole history, so the first two entries appear again. The banner is
    // created with a transparent background but not shown: a show call would add an entry and
    // break the comparison.
    EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"key local-mediation-standin-key-7f3a9c2e", "initialise",
                                                     "load interstitial " + Interstitial, "load rewarded " + Rewarded,
                                                     "create banner " + Banner, "banner background " + Banner + " transparent"}));
    // Only the flag is set, with no Loaded callback, so readiness is asked of the service at the
    // moment of the question. The interstitial has no flag and stays unavailable.
    sdk.ready[Rewarded] = true;
    EXPECT_TRUE(provider.HasRewardedVideos());
    EXPECT_TRUE(provider.HasRewardedVideoAndNotCapped("anything")) << "capping is the advertiser's";
    EXPECT_FALSE(provider.HasInterstitialAndNotCapped("LevelCompleted"));
}

// One row of the outcome table: which format to show, the callbacks raised while that show is
// pending, and the result it must end with.
struct CallbackOrder {
    const char* why;
    bool rewarded;
    std::function<void(ScriptedSdk&)> callbacks;
    AdWatchResult expected;
};

// For a rewarded ad the reward wins over a click in either order, a click without a reward gives
// Clicked, and Hidden alone gives Closed. An interstitial has no reward to earn, so Hidden alone
// counts as Watched. One provider serves all the rows, so state left over from a row would show up
// in the next.
TEST_F(MediationFixture, TheOrderOfCallbacksDecidesTheOutcome) {
    StartLoaded();
    // Wraps a row's callbacks so that they receive an ad of the right unit; f is captured by value
    // because the wrapper outlives this call.
    auto rewarded = [](std::function<void(ScriptedSdk&, const Platform::AdMediation::AdInfo&)> f) {
        return [f](ScriptedSdk& s) { f(s, s.Ad(Rewarded)); };
    };
    auto interstitial = [](std::function<void(ScriptedSdk&, const Platform::AdMediation::AdInfo&)> f) {
        return [f](ScriptedSdk& s) { f(s, s.Ad(Interstitial)); };
    };
    const CallbackOrder cases[] = {
        {"rewarded hidden without a reward", true, rewarded([](auto& s, auto& a) { s.rewarded.Hidden.Invoke(a); }), AdWatchResult::Closed},
        {"rewarded with a reward", true, rewarded([](auto& s, auto& a) {
             s.rewarded.Displayed.Invoke(a);
             s.rewarded.ReceivedReward.Invoke(a);
             s.rewarded.Hidden.Invoke(a);
         }), AdWatchResult::Watched},
        {"rewarded clicked, no reward", true, rewarded([](auto& s, auto& a) {
             s.rewarded.Clicked.Invoke(a);
             s.rewarded.Hidden.Invoke(a);
         }), AdWatchResult::Clicked},
        {"rewarded: reward then click keeps the reward", true, rewarded([](auto& s, auto& a) {
             s.rewarded.ReceivedReward.Invoke(a);
             s.rewarded.Clicked.Invoke(a);
             s.rewarded.Hidden.Invoke(a);
         }), AdWatchResult::Watched},
        {"rewarded: click then reward earns it too", true, rewarded([](auto& s, auto& a) {
             s.rewarded.Clicked.Invoke(a);
             s.rewarded.ReceivedReward.Invoke(a);
             s.rewarded.Hidden.Invoke(a);
         }), AdWatchResult::Watched},
        {"rewarded display failed", true, rewarded([](auto& s, auto& a) { s.rewarded.DisplayFailed.Invoke(a, ErrorInfo{1, "x"}); }),
         AdWatchResult::Closed},
        {"interstitial closed normally", false, interstitial([](auto& s, auto& a) { s.interstitial.Hidden.Invoke(a); }),
         AdWatchResult::Watched},
        {"interstitial clicked", false, interstitial([](auto& s, auto& a) {
             s.interstitial.Clicked.Invoke(a);
             s.interstitial.Hidden.Invoke(a);
         }), AdWatchResult::Clicked},
        {"interstitial display failed", false, interstitial([](auto& s, auto& a) {
             s.interstitial.DisplayFailed.Invoke(a, ErrorInfo{2, "y"});
         }), AdWatchResult::Closed},
        {"interstitial load failed while it waits", false, [](ScriptedSdk& s) {
             // LoadFailed carries a unit id instead of an ad, so this row does without the
             // wrapper. A failed interstitial load ends a waiting interstitial as NotAvailable,
             // where a failed display gives Closed.
             s.interstitial.LoadFailed.Invoke(Interstitial, ErrorInfo{204, "No fill"});
         }, AdWatchResult::NotAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        sdk.ready[Interstitial] = sdk.ready[Rewarded] = true;  // loaded again since the last case
        auto show = c.rewarded ? provider.ShowRewardedAd("Revive") : provider.ShowInterstitialAd("LevelCompleted");
        EXPECT_FALSE(show.IsDone());
        c.callbacks(sdk);
        // No frame is stepped: the show is complete as soon as the last callback returns.
        ASSERT_TRUE(show.IsDone());
        EXPECT_EQ(show.Get(), c.expected);
        // No result leaks into the next show: it ends as its own callbacks say.
        sdk.ready[Interstitial] = true;
        auto next = provider.ShowInterstitialAd("LevelFailed");
        // Hidden alone must give Watched; a click kept from the row before would turn this into
        // Clicked.
        sdk.interstitial.Hidden.Invoke(sdk.Ad(Interstitial));
        EXPECT_EQ(next.Get(), AdWatchResult::Watched);
    }
}

TEST_F(MediationFixture, ANewShowEndsThePendingOneAsClosed) {
    StartLoaded();
    Platform::LogCapture log;
    auto interstitial = provider.ShowInterstitialAd("LevelCompleted");
    // There is room for one pending show, so this call completes the interstitial before it
    // returns.
    auto rewarded = provider.ShowRewardedAd("Revive");
    ASSERT_TRUE(interstitial.IsDone());
    EXPECT_EQ(interstitial.Get(), AdWatchResult::Closed);
    EXPECT_TRUE(log.Contains("ShowRewardedAd called, but currently shown ad is supposedly not over yet. Closing previous."));

    // The replaced interstitial's late callbacks do not end the rewarded show.
    sdk.interstitial.Hidden.Invoke(sdk.Ad(Interstitial));
    // The same callback would end a waiting interstitial as NotAvailable, but the pending show is
    // now a rewarded one and must ignore it.
    sdk.interstitial.LoadFailed.Invoke(Interstitial, ErrorInfo{204, "No fill"});
    EXPECT_FALSE(rewarded.IsDone());
    // Nor does a failed rewarded load: the show waits for its own callbacks.
    sdk.rewarded.LoadFailed.Invoke(Rewarded, ErrorInfo{204, "No fill"});
    EXPECT_FALSE(rewarded.IsDone());
    sdk.rewarded.ReceivedReward.Invoke(sdk.Ad(Rewarded));
    sdk.rewarded.Hidden.Invoke(sdk.Ad(Rewarded));
    EXPECT_EQ(rewarded.Get(), AdWatchResult::Watched);
}

TEST_F(MediationFixture, NothingLoadedMeansNotAvailableAtOnce) {
    provider.Start();
    sdk.Initialized();
    // No ready flag was set, so both shows complete without a callback, and the first leaves
    // nothing pending for the second to close.
    auto interstitial = provider.ShowInterstitialAd("LevelCompleted");
    auto rewarded = provider.ShowRewardedAd("Revive");
    ASSERT_TRUE(interstitial.IsDone() && rewarded.IsDone());
    EXPECT_EQ(interstitial.Get(), AdWatchResult::NotAvailable);
    EXPECT_EQ(rewarded.Get(), AdWatchResult::NotAvailable);
}

TEST_F(MediationFixture, AShowAndItsEndReportReadiness) {
    StartLoaded();
    std::vector<std::string> seen;
    auto a = provider.InterstitialAdAvailabilityChanged().Subscribe([&](bool r) { seen.push_back(r ? "interstitial yes" : "interstitial no"); });
    auto b = provider.RewardedAdAvailabilityChanged().Subscribe([&](bool r) { seen.push_back(r ? "rewarded yes" : "rewarded no"); });
    auto show = provider.ShowInterstitialAd("LevelCompleted");
    // Showing hands the ad out and clears its ready flag, so the loss is reported while the ad is
    // still open.
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitial no"}));
    sdk.interstitial.Hidden.Invoke(sdk.Ad(Interstitial));
    // The end of a show reports both formats: the rewarded ad is still loaded, while the
    // interstitial has been used up and its replacement has not arrived.
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitial no", "rewarded yes", "interstitial no"}));
    EXPECT_EQ(sdk.Calls().back(), "load interstitial " + Interstitial) << "the next one is loaded at once";
}

TEST_F(MediationFixture, RevenueIsRecordedInDollarsWithTheServicesCountry) {
    StartLoaded();
    std::vector<AdRevenueInfo> paid;
    auto c = provider.RevenueReceived().Subscribe([&](const AdRevenueInfo& info) { paid.push_back(info); });
    // No show is running: revenue is recorded from the callback alone, whichever format it comes
    // from.
    sdk.rewarded.RevenuePaid.Invoke(sdk.Ad(Rewarded, "Revive"));
    sdk.banner.RevenuePaid.Invoke(sdk.Ad(Banner, "default"));
    // An assertion, not an expectation, because the lines below index into the vector.
    ASSERT_EQ(paid.size(), 2u);
    const auto& r = paid[0];
    // Network is the mediation service itself, while Source is the network that filled the ad.
    EXPECT_EQ(r.Network, "MAX");
    EXPECT_EQ(r.Source, "NetworkX");
    EXPECT_EQ(r.Placement, "Revive");
    EXPECT_EQ(r.AdNetworkPlacement, "net-placement");
    EXPECT_EQ(r.AdUnitId, Rewarded);
    EXPECT_EQ(r.CreativeId, "creative-7");
    EXPECT_EQ(r.AdFormat, AdFormat::Rewarded);
    EXPECT_EQ(r.Currency, "USD");
    EXPECT_DOUBLE_EQ(r.Value, 0.125);
    // The ad carries no country; it comes from the service's CountryCode.
    EXPECT_EQ(r.Country, "FR");
    EXPECT_EQ(paid[1].AdFormat, AdFormat::Banner);
}

// NextRetryDelay takes the count by reference and returns 2 to the power of attempts + 1, limited
// by the cap. From 0 it returns 2 and moves the count to 1; from 3 it returns 16 and moves it to
// 4. From 4 the result is 32, which is the cap, so the count stays at 4.
TEST(MediationRetry, DelaysDoubleToTheirCapAndTheCountStopsThere) {
    int attempts = 0;
    std::vector<int> delays;
    for (int i = 0; i < 8; ++i) delays.push_back(ApplovinMaxAdProvider::NextRetryDelay(attempts));
    EXPECT_EQ(delays, (std::vector<int>{2, 4, 8, 16, 32, 32, 32, 32}));
    EXPECT_EQ(attempts, 4) << "no further growth once the cap is reached";
    // A count that rose on every failure would in time overflow the power; here a million more
    // calls leave it where it was.
    for (int i = 0; i < 1000000; ++i) ApplovinMaxAdProvider::NextRetryDelay(attempts);
    EXPECT_EQ(attempts, 4);

    // The count and the cap going in, then the delay returned and the count left behind.
    struct Case {
        int attempts, maxDelay, delay, attemptsAfter;
    };
    const Case cases[] = {
        {INT_MAX, 32, 32, INT_MAX},          // a count from anywhere is never increased past the cap
        {29, INT_MAX, 1 << 30, 30},          // the largest power an int holds
        {30, INT_MAX, INT_MAX, 30},          // 2^31 does not fit: the cap
        {0, 1, 1, 0},                        // a cap below the first delay
    };
    for (const auto& c : cases) {
        // Works on a copy, since the call may change the count and the row is const.
        int n = c.attempts;
        EXPECT_EQ(ApplovinMaxAdProvider::NextRetryDelay(n, c.maxDelay), c.delay) << c.attempts << " / " << c.maxDelay;
        EXPECT_EQ(n, c.attemptsAfter);
    }
}

TEST_F(MediationFixture, FailedLoadsAreRetriedAfterTwoFourEightSixteenSecondsAndASuccessResetsThat) {
    provider.Start();
    sdk.Initialized();
    // Seconds from each failure to the next load, as the frames count them.
    auto retryAfterFailure = [&](bool interstitial) {
        // FramesOf matches by prefix, so the unit id that follows in the recorded text does not
        // matter.
        const std::string load = interstitial ? "load interstitial" : "load rewarded";
        // Counted before the failure is raised, so that only loads caused by it are seen as new.
        const size_t before = sdk.FramesOf(load).size();
        const long failedAt = test.Frame();
        if (interstitial) sdk.interstitial.LoadFailed.Invoke(Interstitial, ErrorInfo{204, "No fill"});
        else sdk.rewarded.LoadFailed.Invoke(Rewarded, ErrorInfo{204, "No fill"});
        // Stops at the first new load and gives up after 2400 frames, 40 s at 60 frames a second,
        // which leaves room for the longest wait of 32 s.
        for (int i = 0; i < 60 * 40 && sdk.FramesOf(load).size() == before; ++i) test.Step();
        const auto frames = sdk.FramesOf(load);
        // Covers a retry that never came as well as several at once; a negative wait fails every
        // comparison below.
        if (frames.size() != before + 1) return -1.0;
        return (frames.back() - failedAt) * static_cast<double>(Testing::TestEngine::FixedStep);
    };
    for (bool interstitial : {true, false}) {
        // Each format keeps its own count. The interstitial round ends with one failure after a
        // success, so with a shared count the first rewarded wait would be 4 s instead of 2.
        SCOPED_TRACE(interstitial ? "interstitial" : "rewarded");
        std::vector<double> waits;
        for (int i = 0; i < 6; ++i) waits.push_back(retryAfterFailure(interstitial));
        const double expected[] = {2, 4, 8, 16, 32, 32};
        // The tolerance is a little more than one frame, because a load can only be seen on a
        // whole frame.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(waits[i], expected[i], 0.02) << "retry " << i + 1;
        if (interstitial) sdk.interstitial.Loaded.Invoke(Interstitial, sdk.Ad(Interstitial));
        else sdk.rewarded.Loaded.Invoke(Rewarded, sdk.Ad(Rewarded));
        EXPECT_NEAR(retryAfterFailure(interstitial), 2.0, 0.02) << "a success starts the sequence again";
    }
}

TEST_F(MediationFixture, RetriesRunOnRealTimeWhateverTheGamesTimeScale) {
    provider.Start();
    sdk.Initialized();
    test.Engine().GetTime().timeScale = 0.0f;
    sdk.interstitial.LoadFailed.Invoke(Interstitial, ErrorInfo{204, "No fill"});
    // 121 frames are about 2.02 s of real time, just past the first delay, while scaled time
    // stands still.
    test.Step(121);
    // Two loads: the one made when the service came up, and the retry.
    EXPECT_EQ(sdk.FramesOf("load interstitial").size(), 2u) << "the paused game's retry still came after 2 s";
}

TEST_F(MediationFixture, NoKeyOrIdIsLoggedInTheClear) {
    // Capturing begins before start-up, so the lines logged while the key is handed over are
    // searched as well.
    Platform::LogCapture log;
    StartLoaded();
    auto show = provider.ShowRewardedAd("Revive");
    sdk.rewarded.Clicked.Invoke(sdk.Ad(Rewarded));
    sdk.rewarded.ReceivedReward.Invoke(sdk.Ad(Rewarded));
    sdk.rewarded.Hidden.Invoke(sdk.Ad(Rewarded));
    sdk.interstitial.LoadFailed.Invoke(Interstitial, ErrorInfo{204, "No fill"});
    sdk.interstitial.DisplayFailed.Invoke(sdk.Ad(Interstitial), ErrorInfo{3, "z"});
    sdk.banner.Loaded.Invoke(Banner, sdk.Ad(Banner));
    sdk.banner.LoadFailed.Invoke(Banner, ErrorInfo{204, "No fill"});
    // An id is logged as four asterisks and its last four characters.
    EXPECT_TRUE(log.Contains("Rewarded is loaded: ****0001"));
    EXPECT_TRUE(log.Contains("Reward is received: ****0001"));
    EXPECT_TRUE(log.Contains("Failed to load interstitial: ****0001. Error: No fill (code 204)"));
    // Looks for the whole values, so the masked endings do not count as a match.
    for (const auto& secret : {Interstitial, Rewarded, Banner, std::string("local-mediation-standin-key-7f3a9c2e")})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

class MediationWithoutKey : public MediationFixture {
protected:
    // The path is joined from adjacent string literals, so the macro must expand to a literal too.
    MediationWithoutKey() : MediationFixture(SPLOTTER_TEST_DATA_DIR "/ads/no_key") {}
};

TEST_F(MediationWithoutKey, NothingStartsAndNothingIsEverReady) {
    provider.Start();
    EXPECT_TRUE(sdk.Calls().empty());
    // Without a key the provider must ignore this callback; otherwise loads would appear among the
    // calls checked at the end.
    sdk.Initialized();  // even if the service came up some other way
    sdk.ready["i"] = sdk.ready["r"] = true;
    EXPECT_FALSE(provider.HasInterstitialVideos());
    EXPECT_FALSE(provider.HasRewardedVideos());
    // The show is complete on return, with no callback raised.
    auto show = provider.ShowRewardedAd("Revive");
    EXPECT_EQ(show.Get(), AdWatchResult::NotAvailable);
    provider.ShowBanner();
    // Still empty after the show and the banner request: neither reached the service.
    EXPECT_TRUE(sdk.Calls().empty());
}

TEST(MediationSettings, TheCheckNamesWhatIsMissing) {
    using Corvid::Advertising::ApplovinMax::Settings::AppLovinMaxSettings;
    // Sets the key and the three Android ids, so each row below reads as key, interstitial,
    // rewarded, banner.
    auto with = [](std::string key, std::string interstitial, std::string rewarded, std::string banner) {
        AppLovinMaxSettings s;
        s.SdkKey = std::move(key);
        s.AndroidInterstitialAdUnitId = std::move(interstitial);
        s.AndroidRewardedAdUnitId = std::move(rewarded);
        s.AndroidBannerAdUnitId = std::move(banner);
        return s;
    };
    struct Case {
        AppLovinMaxSettings settings;
        bool valid;
        std::vector<std::string> errors;
    };
    // An empty id and the placeholder text count alike as missing, and each missing id adds its
    // own error in the order interstitial, reward, banner. A missing key is reported alone, as the
    // row of default settings shows.
    const Case cases[] = {
        {with("k", "i", "r", "b"), true, {}},
        {with("", "i", "r", "b"), false, {"AppLovin Max configuration parameters is missing. No sdk key is provided"}},
        {with("k", "replace_dummy_id", "", "b"), false,
         {"AppLovin Max interstitial ad unit id is missing. interstitial will not work properly",
          "AppLovin Max reward ad unit id is missing. reward will not work properly"}},
        {AppLovinMaxSettings{}, false, {"AppLovin Max configuration parameters is missing. No sdk key is provided"}},
        {with("k", "i", "r", "replace_dummy_id"), false,
         {"AppLovin Max banner ad unit id is missing. banner will not work properly"}},
    };
    for (const auto& c : cases) {
        // A fresh capture for each row keeps the errors of one out of the next.
        Platform::LogCapture log;
        EXPECT_EQ(Corvid::Advertising::ApplovinMax::Settings::ValidateAppLovinMaxSettings(c.settings), c.valid);
        // Compares the whole list, so a valid row must log no error at all.
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error), c.errors);
    }
}

// The module's self-check fails, with the reason, when the settings asset is missing or incomplete;
// the module still installs, so the check is all that tells the developer.
TEST(MediationSettings, TheModuleCheckFailsOnAMissingOrIncompleteAsset) {
    // A row describes the resources the installer finds and the errors Verify must return; an
    // empty list means that the check passes.
    struct Case {
        const char* name;
        bool shipped;       // the shipped resources, else a folder with `asset` alone
        const char* asset;  // Settings/AppLovinMaxSettings.json, or null for none
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"shipped", true, nullptr, {}},
        {"missing", false, nullptr, {"AppLovin Max settings is missing. AppLovin Max will not work properly"}},
        {"no sdk key", false, R"({"SdkKey": ""})", {"AppLovin Max configuration parameters is missing. AppLovin Max will not work properly"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir folder;
        // The folder exists in every row, so the missing case lacks the file alone.
        std::filesystem::create_directories(folder.Path() / "Settings");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the resources are read.
        if (c.asset) std::ofstream(folder.Path() / "Settings/AppLovinMaxSettings.json") << c.asset;
        Platform::Resources resources(c.shipped ? Platform::Resources::DefaultRoot() : folder.Path());
        Corvid::AppContainer container;
        container.Bind<Platform::Resources>().FromInstance(resources);
        ApplovinMax::ApplovinMaxAdsInstaller installer;
        // The installer gets its container before Verify is called, with the resources already
        // bound in it.
        installer.SetContainer(container);
        Platform::LogCapture log;
        auto result = installer.Verify();
        EXPECT_EQ(result.Verified, c.errors.empty());
        // Errors is optional, so its absence is read as an empty list, which is what the shipped
        // row expects.
        EXPECT_EQ(result.Errors.value_or(std::vector<std::string>{}), c.errors);
    }
}

}  // namespace
