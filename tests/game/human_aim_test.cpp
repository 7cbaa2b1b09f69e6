// The human model's eyes and choices, without a game: the speed it reads off the angles it saw, the
// kind of shot it waits for, and the moment it picks.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "game/autoplay/disc_watch.h"
#include "game/autoplay/human_aim.h"
#include "hits_world.h"

namespace {

using namespace Orvane::Splotter;

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A disc watched frame by frame at 60 Hz: `speed(t)` degrees per second.
template <class Speed>
DiscWatch Watched(float seconds, Speed speed) {
    DiscWatch watch;
    HitTarget* disc = reinterpret_cast<HitTarget*>(0x1);  // identity only; never read
    float angle = 0.0f;
    watch.Observe(disc, Yaw(angle), 0.0f);
    for (float t = 1.0f / 60; t <= seconds + 1e-4f; t += 1.0f / 60) {
        angle += speed(t) / 60.0f;
        watch.Observe(disc, Yaw(angle), 1.0f / 60);
    }
    return watch;
}

TEST(DiscWatch, ReadsTheSpeedOffTheAnglesItSawEitherWayAndAcrossAFullTurn) {
    struct Case {
        float speed;
    } cases[] = {{90.0f}, {-153.0f}, {400.0f}, {0.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.speed);
        auto watch = Watched(3.0f, [&](float) { return c.speed; });  // several full turns: no wrap-around jump
        EXPECT_NEAR(watch.Speed(), c.speed, 0.5f);
        EXPECT_EQ(watch.Direction(), c.speed < 0 ? -1.0f : 1.0f);
    }
}

TEST(DiscWatch, ADiscThatReversesFoolsItForAWhileAsItWouldAPerson) {
    // 90 degrees a second, reversed hard at t = 2 s: the estimate only has the past to go on.
    auto reversing = [](float t) { return t < 2.0f ? 90.0f : -90.0f; };
    auto justAfter = Watched(2.1f, reversing);
    EXPECT_GT(justAfter.Speed(), 0.0f) << "a tenth of a second after the reversal it still thinks the disc turns on";
    EXPECT_EQ(justAfter.Direction(), 1.0f);
    auto later = Watched(2.6f, reversing);
    EXPECT_NEAR(later.Speed(), -90.0f, 0.5f) << "half a second later it has seen the new way";
    EXPECT_EQ(later.Direction(), -1.0f);
}

// An eased speed change, as the disc makes one: the straight-line fit reads the speed of a quarter
// of a second ago, and a model that aimed by it tapped early into every slowing disc (and late into
// every quickening one) at the same moment of the pattern in every run.
TEST(DiscWatch, SeesADiscSpeedingUpOrSlowingDownAsItIsNow) {
    struct Case {
        const char* name;
        float from, change;  // degrees per second at t = 0, and its change per second
    } cases[] = {{"slowing towards a stop", 60.0f, -50.0f}, {"speeding up", 20.0f, 70.0f}, {"slowing the other way", -90.0f, 40.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        auto watch = Watched(1.0f, [&](float t) { return c.from + c.change * t; });
        const float now = c.from + c.change * 1.0f;
        EXPECT_NEAR(watch.Trend().speed, now, 1.5f);
        EXPECT_NEAR(watch.Trend().acceleration, c.change, 3.0f);
        EXPECT_GT(std::abs(watch.Speed() - now), 8.0f) << "the straight line lags, which is why the trend is read";
    }
    EXPECT_NEAR(Watched(2.0f, [](float) { return 45.0f; }).Trend().acceleration, 0.0f, 0.5f) << "a steady disc";
}

TEST(DiscWatch, ANewDiscStartsANewMemory) {
    DiscWatch watch;
    auto* first = reinterpret_cast<HitTarget*>(0x1);
    auto* second = reinterpret_cast<HitTarget*>(0x2);
    float angle = 0;
    for (int f = 0; f < 60; ++f) watch.Observe(first, Yaw(angle += 2.0f), 1.0f / 60);
    EXPECT_GT(watch.WatchedSeconds(), 0.9);
    watch.Observe(second, Yaw(angle + 170.0f), 1.0f / 60);  // a jump between two discs is no turn
    EXPECT_EQ(watch.WatchedSeconds(), 0.0);
    EXPECT_EQ(watch.Speed(), 0.0f);
}

AimSituation Situation(std::vector<JudgedSector> view, float speed) {
    AimSituation s;
    s.view = std::move(view);
    s.speed = speed;
    s.flight = 0.2f;
    s.earliest = 0.15f;
    s.preference = {ShotKind::Clear, ShotKind::Push, ShotKind::Paint, ShotKind::Mix};
    return s;
}

TEST(HumanAim, WaitsForTheBestKindInViewAndMixesOnlyWhenNothingElseLeadsOn) {
    using K = ShotKind;
    struct Case {
        const char* name;
        std::vector<K> kinds;  // the bottom sector first, 60 degrees each
        std::optional<K> wanted;
    } cases[] = {
        {"a match far off beats a mix at the bottom", {K::Mix, K::Mix, K::Clear}, K::Clear},
        {"a raised sector before a mix", {K::Mix, K::Push, K::Miss}, K::Push},
        {"a push before paint", {K::Paint, K::Push}, K::Push},
        {"paint before a mix", {K::Mix, K::Paint}, K::Paint},
        {"a mix when it is the only way on", {K::Miss, K::Mix, K::Miss}, K::Mix},
        {"nothing to go for", {K::Miss, K::Miss}, std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<JudgedSector> view;
        for (size_t i = 0; i < c.kinds.size(); ++i) view.push_back({-30.0f + 60.0f * float(i), 30.0f + 60.0f * float(i), c.kinds[i]});
        auto situation = Situation(view, 90.0f);
        EXPECT_EQ(WantedKind(situation), c.wanted);
        auto moment = GoodMoment(situation);
        ASSERT_EQ(moment.has_value(), c.wanted.has_value());
        if (!moment) continue;
        EXPECT_EQ(moment->kind, *c.wanted);
        EXPECT_GE(moment->delay, situation.earliest);
        for (float e : {-situation.timingError, 0.0f, situation.timingError})
            EXPECT_EQ(KindAt(situation, moment->delay + situation.flight + e), *c.wanted) << "a landing " << e << " s off";
    }
}

TEST(HumanAim, ASectorTooNarrowForTheTimingErrorIsNoGoodMomentButIsTheBestLooking) {
    // At 300 degrees a second the +-80 ms error spans 48 degrees: a 30-degree match never holds it all.
    auto situation = Situation({{-15, 15, ShotKind::Miss}, {15, 105, ShotKind::Miss}, {105, 135, ShotKind::Clear}, {135, 300, ShotKind::Miss}},
                               300.0f);
    EXPECT_FALSE(GoodMoment(situation));
    auto best = BestLooking(situation);
    EXPECT_EQ(best.kind, ShotKind::Clear) << "out of patience it aims where the fewest landings miss";
    const float along = situation.speed * (best.delay + situation.flight);
    EXPECT_NEAR(along, 120.0f, 12.0f) << "the middle of the narrow sector";
}

TEST(HumanAim, ASlowingDiscIsExpectedToComeToRestNotToTurnOnOrBack) {
    // 60 degrees a second, slowing by 100 a second each second: at rest 18 degrees on, after 0.6 s.
    auto slowing = Situation({{-30, 10, ShotKind::Miss}, {10, 40, ShotKind::Clear}, {40, 300, ShotKind::Miss}}, 60.0f);
    slowing.acceleration = -100.0f;
    EXPECT_NEAR(Travelled(slowing, 0.3f), 13.5f, 1e-3f);
    EXPECT_NEAR(Travelled(slowing, 5.0f), 18.0f, 1e-3f);
    EXPECT_EQ(KindAt(slowing, 2.0f), ShotKind::Clear) << "it stays where it stops";
    auto moment = GoodMoment(slowing);
    ASSERT_TRUE(moment);
    for (float e : {-slowing.timingError, slowing.timingError})
        EXPECT_EQ(KindAt(slowing, moment->delay + slowing.flight + e), ShotKind::Clear);
    auto quickening = Situation({{-30, 10, ShotKind::Miss}}, 10.0f);
    quickening.acceleration = 40.0f;
    EXPECT_NEAR(Travelled(quickening, 1.0f), 30.0f, 1e-3f);
}

TEST(HumanAim, NothingBeyondTheViewIsCountedOnAndAStillDiscKeepsItsBottomSector) {
    auto situation = Situation({{-30, 30, ShotKind::Miss}, {30, 90, ShotKind::Clear}}, 90.0f);
    EXPECT_EQ(KindAt(situation, 10.0f), ShotKind::Miss) << "900 degrees on is out of view";
    auto still = Situation({{-30, 30, ShotKind::Miss}, {30, 90, ShotKind::Clear}}, 0.0f);
    EXPECT_FALSE(GoodMoment(still)) << "a disc seen standing still brings nothing to the bottom";
    EXPECT_FLOAT_EQ(BestLooking(still).delay, still.earliest) << "out of patience on a still disc it taps, not waits for ever";
}

// What the model expects of a ball, with the preference that picks among them: the overlapping
// colour whitens what it meets, so on an empty sector it changes nothing (the harmless place for it
// where sectors must go) and on a painted one it does the work of a discolour level.
TEST(HumanAim, TheOverlappingColourIsAimedAtEmptySectorsOrPaintedOnesByTheLevelsAim) {
    HitsWorld::World world;
    using K = ShotKind;
    using Mode = Orvane::Levels::LevelCompletionMode;
    ShotJudge judge(*world.palette, world.container.Resolve<IMixingProvider>(), world.container.Resolve<IFeatureProvider>(), world.level);
    auto sector = [](const char* color, bool raised = false) { return HitElement{1.0f, color, nullptr, raised}; };
    struct Case {
        const char* ball;
        HitElement sector;
        K kind;
    } cases[] = {
        {"black", sector("white"), K::Paint},  {"black", sector("red"), K::Mix},   {"black", sector("black"), K::Mix},
        {"black", sector("red", true), K::Push}, {"red", sector("red"), K::Clear},  {"any", sector("white"), K::Paint},
        {"red", sector("white"), K::Paint},    {"red", sector("blue"), K::Mix},    {"red", sector("yellow"), K::Mix},
    };
    world.SetLevel(HitsWorld::MixStartLevel);
    for (const auto& c : cases) EXPECT_EQ(judge.Judge(c.ball, c.sector), c.kind) << c.ball << " on " << c.sector.color;

    auto wanted = [&](Mode mode) {
        Orvane::Levels::LevelConfig config;
        config.LevelCompletionMode = mode;
        world.SetLevel(HitsWorld::MixStartLevel, config);
        AimSituation situation;
        situation.view = {{0, 60, judge.Judge("black", sector("red"))}, {60, 120, judge.Judge("black", sector("white"))}};
        situation.preference = judge.Preference();
        return WantedKind(situation);
    };
    EXPECT_EQ(wanted(Mode::DestroyAllSectors), K::Paint) << "where sectors must go, a painted one is not spoilt";
    EXPECT_EQ(wanted(Mode::DiscolorAllSectors), K::Mix) << "where sectors must turn white, a painted one is the aim";
}

}  // namespace
