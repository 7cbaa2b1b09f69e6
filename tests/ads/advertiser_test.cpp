// The advertiser: whether an interstitial may be shown (level gate, group and global cooldowns, the
// switch, the network's fill), what a show records and raises, and the sound muted exactly once
// around every show whichever way it ends.

#include <gtest/gtest.h>

#include "ads_fakes.h"
#include "platform/log.h"

namespace {

using namespace AdsTesting;

// One past advertisement, placed by its distance from the moment of the request.
struct Watch {
    const char* placement;
    double secondsAgo;
};

// One request with everything that decides it. The reason is printed with a failure, since the
// cases share one loop.
struct CappingCase {
    const char* why;
    GeneralInterstitialConfig config;
    std::vector<Watch> history;  // oldest first
    const char* placement;
    int level;
    bool allowed;
};

// The global cooldown is in seconds, and 0 leaves it without effect, so a case can test the level
// gate or a group alone.
GeneralInterstitialConfig Config(int levelToShowAd, float global, std::vector<PlacementsCappingSetup> groups = {}) {
    GeneralInterstitialConfig c;
    c.LevelToShowAd = levelToShowAd;
    c.GlobalTimeCapping = global;
    c.SpecificCappings = std::move(groups);
    return c;
}

// Either placement caps both: a LevelFailed shown 59 s ago refuses LevelCompleted, one shown 61 s
// ago does not.
const PlacementsCappingSetup LevelEnds{{"LevelCompleted", "LevelFailed"}, 60.0f};

// Puts newer entries on top of the first one, 0.01 s apart. With first at 50 s and 32 others they
// run from 49 s to 48.69 s ago, which makes first the 33rd newest; with 31 others it is the 32nd.
// "Other" belongs to no group in these cases, so it only takes up room.
std::vector<Watch> ManyOthersAfter(Watch first, int others) {
    std::vector<Watch> h{first};
    for (int i = 0; i < others; ++i) h.push_back({"Other", first.secondsAgo - 1 - i * 0.01});
    return h;
}

TEST(Advertiser, InterstitialRequestsFollowTheLevelGateAndTheCooldowns) {
    // The cooldown cases stay at least a second away from their limit, such as 59 and 61 around
    // 60, or 10 against 9 and 11. The level gate is tested exactly on its limit: level 3 passes a
    // gate of 3.
    const CappingCase cases[] = {
        {"a fresh launch allows the first at once", Config(0, 30), {}, "LevelCompleted", 1, true},
        {"level 1 under a gate of 3", Config(3, 0), {}, "LevelCompleted", 1, false},
        {"level 2 under a gate of 3", Config(3, 0), {}, "LevelCompleted", 2, false},
        {"level 3 is the gate itself", Config(3, 0), {}, "LevelCompleted", 3, true},
        {"global: 10 s since any advertisement, 30 s cooldown", Config(0, 30), {{"LevelFailed", 10}}, "LevelCompleted", 5, false},
        {"global: 31 s since, 30 s cooldown", Config(0, 30), {{"LevelFailed", 31}}, "LevelCompleted", 5, true},
        {"a rewarded one 10 s ago caps under a global 11", Config(0, 11), {{"Revive", 10}}, "LevelCompleted", 5, false},
        {"a rewarded one 10 s ago is past a global 9", Config(0, 9), {{"Revive", 10}}, "LevelCompleted", 5, true},
        {"the newest entry decides the global cooldown", Config(0, 30), {{"Revive", 100}, {"LevelFailed", 5}}, "LevelCompleted", 5, false},
        {"group: the other member 59 s ago caps", Config(0, 0, {LevelEnds}), {{"LevelFailed", 59}}, "LevelCompleted", 5, false},
        {"group: the member itself 59 s ago caps", Config(0, 0, {LevelEnds}), {{"LevelCompleted", 59}}, "LevelCompleted", 5, false},
        {"group: 61 s ago is past it", Config(0, 0, {LevelEnds}), {{"LevelFailed", 61}}, "LevelCompleted", 5, true},
        {"group: a placement in no group only knows the global cooldown", Config(0, 0, {LevelEnds}), {{"LevelFailed", 1}}, "Shop", 5, true},
        {"group: the member's newest entry counts, not its first", Config(0, 0, {LevelEnds}),
         {{"LevelCompleted", 300}, {"LevelCompleted", 20}}, "LevelCompleted", 5, false},
        {"group: a later group in the list caps too", Config(0, 0, {{{"Shop"}, 5.0f}, {{"Shop", "Bonus"}, 120.0f}}),
         {{"Bonus", 100}}, "Shop", 5, false},
        {"group: an entry older than the last 32 is forgotten", Config(0, 0, {LevelEnds}),
         ManyOthersAfter({"LevelFailed", 50}, 32), "LevelCompleted", 5, true},
        {"group: the 32nd newest entry still counts", Config(0, 0, {LevelEnds}),
         ManyOthersAfter({"LevelFailed", 50}, 31), "LevelCompleted", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new rig for each case keeps history and signals from leaking into the next.
        AdvertiserRig rig(c.config);
        // Entries are registered at their own time, oldest first; the clock then stands at "now".
        const auto now = rig.clock.now;
        for (const auto& w : c.history) {
            // Each entry is measured from the same moment. Without this reset the offsets would
            // add up: entries 100 s and 5 s ago would land at 100 and 105.
            rig.clock.now = now;
            rig.clock.Advance(-w.secondsAgo);
            // Entries go straight into the history, past the advertiser, so no show runs and no
            // signal is raised. That is why exactly one signal is expected below.
            rig.history.RegisterAdWatch(w.placement, AdWatchResult::Watched);
        }
        rig.clock.now = now;
        EXPECT_EQ(rig.advertiser.RequestInterstitial(c.placement, c.level), c.allowed);
        ASSERT_EQ(rig.signals.size(), 1u);
        EXPECT_EQ(rig.signals[0], std::string("requested ") + c.placement + (c.allowed ? " yes" : " no"))
            << "every request is reported with its answer";
    }
}

// Each refusal here has a single cause: there is no history, and the same request is granted at
// the start.
TEST(Advertiser, TheSwitchAndTheNetworkHaveTheirSay) {
    AdvertiserRig rig;
    EXPECT_TRUE(rig.advertiser.RequestInterstitial("LevelCompleted", 1));

    rig.availability.Toggle(false);
    EXPECT_FALSE(rig.advertiser.RequestInterstitial("LevelCompleted", 1)) << "the debug switch off";
    EXPECT_FALSE(rig.advertiser.HasInterstitialAndNotCapped("LevelCompleted"));
    // The toggle never touched the config, so applying it again brings back InterstitialsEnabled,
    // which is still true.
    rig.config.PostProcess();
    EXPECT_TRUE(rig.advertiser.RequestInterstitial("LevelCompleted", 1)) << "re-applying the config restores its default";

    rig.config.General.InterstitialsEnabled = false;
    // Changing the field is not enough; the switch takes the new value when the config is applied.
    rig.config.PostProcess();
    EXPECT_FALSE(rig.advertiser.RequestInterstitial("LevelCompleted", 1)) << "the config switches interstitials off";
    // The switch is turned on over the config's false, so the refusal that follows can come only
    // from the provider having nothing to show.
    rig.availability.Toggle(true);

    rig.provider.interstitialReady = false;
    EXPECT_FALSE(rig.advertiser.RequestInterstitial("LevelCompleted", 1)) << "nothing loaded";
}

// The controller does not read the config when it is built. It starts closed and follows the
// PostProcess of the one config object it was given.
TEST(Advertiser, TheSwitchIsOffUntilTheConfigIsApplied) {
    InterstitialConfig config;
    InterstitialsAvailabilityController availability(config);
    EXPECT_FALSE(availability.IsAvailable());
    config.PostProcess();
    EXPECT_TRUE(availability.IsAvailable()) << "InterstitialsEnabled defaults to true";

    InterstitialConfig trialCopy;  // filled aside, as late values are tried: nobody listens to it
    trialCopy.General.InterstitialsEnabled = false;
    trialCopy.PostProcess();
    // The copy was applied with false, yet the switch still holds the true it took from its own
    // config.
    EXPECT_TRUE(availability.IsAvailable());
}

TEST(Advertiser, AFinishedShowEntersTheHistoryWhateverItsResult) {
    // A failed interstitial starts the cooldown as if one had been watched; so does a rewarded one.
    for (auto result : {AdWatchResult::NotAvailable, AdWatchResult::Closed, AdWatchResult::Watched}) {
        // Both kinds of show run with each result, six rigs in all, because both feed the same
        // global cooldown.
        for (bool rewarded : {false, true}) {
            SCOPED_TRACE(ToString(result) + (rewarded ? " rewarded" : " interstitial"));
            AdvertiserRig rig(Config(0, 30));
            // The show uses a different placement from the later request and no groups are
            // configured, so only the global cooldown can refuse.
            auto show = rewarded ? rig.advertiser.ShowRewardedAd("Revive") : rig.advertiser.ShowInterstitialAd("LevelFailed");
            rig.provider.Finish(result);
            ASSERT_TRUE(show.IsDone());
            EXPECT_EQ(show.Get(), result);
            // At 29 s the 30 s cooldown still holds; 1.5 s more makes 30.5 s and it is over. The
            // refused request in between leaves no entry, or the cooldown would have started
            // again.
            rig.clock.Advance(29);
            EXPECT_FALSE(rig.advertiser.RequestInterstitial("LevelCompleted", 1));
            rig.clock.Advance(1.5);
            EXPECT_TRUE(rig.advertiser.RequestInterstitial("LevelCompleted", 1));
        }
    }
}

// The second show starts only after the first has finished, so the two pairs of signals cannot
// mix.
TEST(Advertiser, ShowsRaiseTheirSignalsInOrder) {
    AdvertiserRig rig;
    auto interstitial = rig.advertiser.ShowInterstitialAd("LevelCompleted");
    rig.provider.Finish(AdWatchResult::Clicked);
    auto rewarded = rig.advertiser.ShowRewardedAd("Revive");
    rig.provider.Finish(AdWatchResult::Watched);
    EXPECT_EQ(interstitial.Get(), AdWatchResult::Clicked);
    EXPECT_EQ(rewarded.Get(), AdWatchResult::Watched);
    EXPECT_EQ(rig.signals, (std::vector<std::string>{"interstitial started LevelCompleted",
                                                     "interstitial watched LevelCompleted Clicked",
                                                     "rewarded started Revive", "rewarded watched Revive Watched"}));
    // Both shows share one history, so the rewarded one, shown last, sits in front of the
    // interstitial.
    ASSERT_EQ(rig.history.Entries().size(), 2u);
    EXPECT_EQ(rig.history.Entries()[0].Placement, "Revive") << "newest first";
    EXPECT_EQ(rig.history.Entries()[1].WatchResult, AdWatchResult::Clicked);
}

TEST(Advertiser, AShowWithoutAPlacementUsesTheGenericOne) {
    // The capture is created before the rig, so errors logged from the rig's construction onwards
    // would appear in the comparison below.
    Platform::LogCapture log;
    AdvertiserRig rig;
    auto interstitial = rig.advertiser.ShowInterstitialAd("");
    rig.provider.Finish(AdWatchResult::Watched);
    auto rewarded = rig.advertiser.ShowRewardedAd("");
    rig.provider.Finish(AdWatchResult::Watched);
    // The provider receives the replacement name, not the empty one, and each kind of show has its
    // own.
    EXPECT_EQ(rig.provider.calls, (std::vector<std::string>{"interstitial GenericInt", "rewarded GenericRewarded"}));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              (std::vector<std::string>{"Placement was not set, using generic", "Placement was not set, using generic"}));
}

TEST(Advertiser, DisabledAdsRefuseInterstitialsAndBannersButNotRewarded) {
    AdvertiserRig rig;
    // The flag is set after the advertiser was initialized, so it has to ask the disabler at the
    // time of the call.
    rig.disabler.disabled = true;

    auto interstitial = rig.advertiser.ShowInterstitialAd("LevelCompleted");
    // The task is done without any Finish, which shows that the provider was never waited for.
    ASSERT_TRUE(interstitial.IsDone());
    EXPECT_EQ(interstitial.Get(), AdWatchResult::Disabled);
    EXPECT_TRUE(rig.signals.empty()) << "no signal";
    EXPECT_TRUE(rig.history.Entries().empty()) << "no history entry";
    EXPECT_EQ(rig.sounds.mutes, 0) << "no mute";

    // A refused banner still reports its request, with "no" as the answer, while a refused
    // interstitial raises nothing.
    rig.advertiser.ShowBanner();
    EXPECT_EQ(rig.signals, (std::vector<std::string>{"banner requested default no"}));
    EXPECT_TRUE(rig.provider.calls.empty());

    auto rewarded = rig.advertiser.ShowRewardedAd("Revive");
    rig.provider.Finish(AdWatchResult::Watched);
    EXPECT_EQ(rewarded.Get(), AdWatchResult::Watched);

    // Clearing the calls leaves only what the advertiser does by itself in the next second. The
    // exact comparison also requires the banner to be hidden just once.
    rig.provider.calls.clear();
    rig.Second();  // a second later: the banner is taken down
    EXPECT_EQ(rig.provider.calls, (std::vector<std::string>{"hide banner"}));
}

// All three signals arrive within ShowBanner itself: no frame is stepped and the provider reports
// nothing back.
TEST(Advertiser, ABannerIsRequestedStartedAndWatched) {
    AdvertiserRig rig;
    rig.advertiser.ShowBanner();
    EXPECT_EQ(rig.signals, (std::vector<std::string>{"banner requested default yes", "banner started", "banner watched"}));
    EXPECT_EQ(rig.provider.calls, (std::vector<std::string>{"show banner"}));
    rig.advertiser.HideBanner();
    EXPECT_EQ(rig.provider.calls.back(), "hide banner");
}

TEST(Advertiser, StartsTheProviderAndReportsRewardedReadinessChangesOncePerSecond) {
    AdvertiserRig rig;  // rewarded ready at start
    // Building the rig has already called Initialize, and that is where the one start comes from.
    EXPECT_EQ(rig.provider.starts, 1);
    std::vector<bool> seen;
    auto connection = rig.advertiser.RewardedAdAvailabilityChanged().Subscribe([&](bool ready) { seen.push_back(ready); });

    rig.Second();
    EXPECT_TRUE(seen.empty()) << "unchanged: nothing to report";
    rig.provider.rewardedReady = false;
    // Two seconds pass after the change but only one false is expected: the watch reports a
    // change, not the state each second.
    rig.Second();
    rig.Second();
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    rig.provider.rewardedReady = true;
    rig.Second();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    // Nobody is subscribed yet, so this true is lost. The subscriber added next sees only the
    // false that follows, as earlier values are not replayed.
    rig.provider.interstitialAdAvailabilityChanged.Invoke(true);  // the provider's own events are relayed
    std::vector<bool> interstitial;
    auto other = rig.advertiser.InterstitialAdAvailabilityChanged().Subscribe([&](bool ready) { interstitial.push_back(ready); });
    rig.provider.interstitialAdAvailabilityChanged.Invoke(false);
    EXPECT_EQ(interstitial, (std::vector<bool>{false}));
    double revenue = 0;
    auto paid = rig.advertiser.RevenueReceived().Subscribe([&](const AdRevenueInfo& info) { revenue = info.Value; });
    // Only the value is checked, as a sign that the provider's event reached a subscriber of the
    // advertiser.
    rig.provider.revenueReceived.Invoke(AdRevenueInfo("MAX", "net", "Revive", "c", "u", "np", AdFormat::Rewarded, 0.25, "USD", "de"));
    EXPECT_DOUBLE_EQ(revenue, 0.25);
}

// Every way a show can end, and the mutes still open when it has.
TEST(Advertiser, EveryShowUnmutesOnceWhicheverWayItEnds) {
    // Each run returns the task to examine, already ended, and says whether it should hold an
    // exception instead of a result.
    struct Case {
        const char* why;
        std::function<Platform::Task<AdWatchResult>(AdvertiserRig&)> run;
        bool failed;
    };
    const Case cases[] = {
        {"a result", [](AdvertiserRig& r) {
             auto t = r.advertiser.ShowRewardedAd("Revive");
             // Checked before Finish, because afterwards a show that never muted would also read
             // 0.
             EXPECT_EQ(r.sounds.unmatched, 1) << "muted while it plays";
             r.provider.Finish(AdWatchResult::Watched);
             return t;
         }, false},
        {"a failure as a result", [](AdvertiserRig& r) {
             // NotAvailable is an ordinary result, so this task must not be faulted even though no
             // advertisement was watched.
             auto t = r.advertiser.ShowInterstitialAd("LevelFailed");
             r.provider.Finish(AdWatchResult::NotAvailable);
             return t;
         }, false},
        {"the provider throws at once", [](AdvertiserRig& r) {
             // The provider throws out of the call, but the caller still gets a task that carries
             // the exception.
             r.provider.throwOnShow = true;
             return r.advertiser.ShowInterstitialAd("LevelFailed");
         }, true},
        {"the pending show fails later", [](AdvertiserRig& r) {
             auto t = r.advertiser.ShowRewardedAd("Revive");
             r.provider.Fail();
             return t;
         }, true},
        {"a newer request replaces it", [](AdvertiserRig& r) {
             // The second show makes the provider close the first. The two mutes overlap: two
             // mutes less the first show's unmute leave 1, and finishing the second brings it to
             // 0.
             auto first = r.advertiser.ShowInterstitialAd("LevelCompleted");
             auto second = r.advertiser.ShowRewardedAd("Revive");
             EXPECT_EQ(first.Get(), AdWatchResult::Closed);
             EXPECT_EQ(r.sounds.unmatched, 1) << "the newer show keeps the sound muted";
             r.provider.Finish(AdWatchResult::Watched);
             EXPECT_EQ(second.Get(), AdWatchResult::Watched);
             return first;
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AdvertiserRig rig;
        auto task = c.run(rig);
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(task.IsFaulted(), c.failed) << "an exception inside a show fails its task";
        // This holds for the refused show as well, so the sound has to be muted before the
        // provider is asked.
        EXPECT_GE(rig.sounds.mutes, 1);
        // A forgotten unmute would leave this above 0 and a doubled one below, so 0 rules out
        // both.
        EXPECT_EQ(rig.sounds.unmatched, 0);
    }
}

}  // namespace
