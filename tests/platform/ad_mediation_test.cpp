// The ad-mediation stand-in: it initialises only with a key, loads by its fill rate after its
// latency, and plays a show's callbacks in the order of the device's service, on unscaled time.

#include <gtest/gtest.h>

#include "platform/services.h"
#include "support/harness.h"

namespace {

using namespace Platform::AdMediation;

// Drives the simulated advertising SDK frame by frame and compares what it reports, kept as one
// ordered list of text lines, with the sequence expected. The journal subscribes to both ad
// formats and to initialisation; a test then calls the SDK and steps the engine, since answers
// come from later frames and not from the calls. It has to be built before InitializeSdk, or the
// first line would be missed. Its handlers hold `this`, so a journal must not be copied or moved
// once built. Declared after the SDK in each test, it is destroyed before it.
struct CallbackJournal {
    explicit CallbackJournal(IAdMediationSdk& sdk) {
        Watch(sdk.Interstitial(), "interstitial");
        Watch(sdk.Rewarded(), "rewarded");
        connections.push_back(sdk.SdkInitialized().Subscribe([this] { lines.push_back("initialised"); }));
    }
    // The handlers outlive this call, so each captures its own copy of `kind`; a reference would
    // dangle once Watch returns.
    void Watch(IAdMediationSdk::FullscreenCallbacksOf<Platform::Sink> on, std::string kind) {
        connections.push_back(on.Loaded.Subscribe([this, kind](const std::string&, const AdInfo&) { lines.push_back(kind + " loaded"); }));
        connections.push_back(on.LoadFailed.Subscribe(
            [this, kind](const std::string&, const ErrorInfo& e) { lines.push_back(kind + " load failed " + e.Message); }));
        connections.push_back(on.DisplayFailed.Subscribe(
            [this, kind](const AdInfo&, const ErrorInfo& e) { lines.push_back(kind + " display failed " + e.Message); }));
        connections.push_back(on.Displayed.Subscribe([this, kind](const AdInfo& a) { lines.push_back(kind + " displayed " + a.Placement); }));
        connections.push_back(on.RevenuePaid.Subscribe([this, kind](const AdInfo&) { lines.push_back(kind + " paid"); }));
        connections.push_back(on.Clicked.Subscribe([this, kind](const AdInfo&) { lines.push_back(kind + " clicked"); }));
        connections.push_back(on.ReceivedReward.Subscribe([this, kind](const AdInfo&) { lines.push_back(kind + " rewarded"); }));
        connections.push_back(on.Hidden.Subscribe([this, kind](const AdInfo&) { lines.push_back(kind + " hidden"); }));
    }
    std::vector<std::string> lines;
    // Declared after `lines` and so destroyed first: the subscriptions end while the list their
    // handlers write to still exists.
    std::vector<Platform::Connection> connections;
};

// Fixed delays, with the failure and click rates at zero, leave only the fill rate to vary. The
// step counts below take a second as 60 frames, so starting takes about 30 frames, a load 60 and a
// show 120.
SimulationSettings Certain(double fill) {
    SimulationSettings s;
    s.initializeSeconds = 0.5f;
    s.loadSeconds = 1.0f;
    s.showSeconds = 2.0f;
    s.fillRate = fill;
    s.displayFailureRate = 0.0;
    s.clickRate = 0.0;
    return s;
}

TEST(AdMediationStandIn, InitialisesOnlyWithAKey) {
    Testing::TestEngine test;
    SimulatedAdMediation sdk(Certain(1.0));
    CallbackJournal journal(sdk);
    sdk.InitializeSdk();
    // Four times the starting delay, so a start that was merely slow would have shown by now.
    test.Step(120);
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.SetSdkKey("some-key-of-the-publisher");
    sdk.InitializeSdk();
    // 29 frames fall just short of 0.5 seconds and 31 go just past it, so rounding in the frame
    // times cannot decide the result.
    test.Step(29);
    EXPECT_FALSE(sdk.IsInitialized()) << "it takes its time";
    test.Step(2);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.CountryCode(), "US");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"initialised"}));
}

TEST(AdMediationStandIn, LoadsByItsFillRateAndPlaysAShowInOrder) {
    // The two ends of the range make the outcome certain: 0.0 never fills and 1.0 always does.
    for (double fill : {0.0, 1.0}) {
        SCOPED_TRACE(fill);
        Testing::TestEngine test;
        SimulatedAdMediation sdk(Certain(fill));
        CallbackJournal journal(sdk);
        sdk.SetSdkKey("some-key-of-the-publisher");
        sdk.InitializeSdk();
        test.Step(31);
        sdk.LoadRewardedAd("unit-r");
        test.Step(59);
        // The one line present is "initialised".
        EXPECT_TRUE(journal.lines.size() == 1) << "no answer before the load latency";
        test.Step(2);
        EXPECT_EQ(sdk.IsRewardedAdReady("unit-r"), fill > 0.5);
        sdk.ShowRewardedAd("unit-r", "Revive");
        // The two lines are "initialised" and the load's answer. A show that fails must wait for
        // the next frame just as a successful one does.
        EXPECT_EQ(journal.lines.size(), 2u) << "no callback inside the call that caused it";
        test.Step(1);
        if (fill < 0.5) {
            EXPECT_EQ(journal.lines, (std::vector<std::string>{"initialised", "rewarded load failed No fill",
                                                               "rewarded display failed Ad not ready"}));
            continue;
        }
        EXPECT_FALSE(sdk.IsRewardedAdReady("unit-r")) << "a shown advertisement is used up";
        test.Engine().GetTime().timeScale = 0.0f;  // a paused game: the show still ends
        // 125 frames outlast the 2 second show. Measured in scaled time it would never end, as the
        // scale is zero.
        test.Step(125);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"initialised", "rewarded loaded", "rewarded displayed Revive",
                                                           "rewarded paid", "rewarded rewarded", "rewarded hidden"}));
    }
}

TEST(AdMediationStandIn, MasksSecrets) {
    // Four stars stand for the hidden part whatever its length, so the result does not tell how
    // long the secret is.
    EXPECT_EQ(Masked("local-android-rewarded-0001"), "****0001");
    EXPECT_EQ(Masked("short-id"), "****") << "too short to show any of it";
    EXPECT_EQ(Masked(""), "****");
}

}  // namespace
