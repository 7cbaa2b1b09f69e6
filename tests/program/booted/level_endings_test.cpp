// Two endings through the whole program, with no tap: a use-every-ball level whose disc is gone
// spends its balls by itself for a bonus each and completes; and a shot that leaves the fixture's
// mix level unwinnable loses it at once, with the dead end as its reason.

#include <gtest/gtest.h>

#include "game/autoplay/shot_forecast.h"
#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_flow.h"
#include "level/levels.h"
#include "support/program_boot.h"

namespace {

using namespace Orvane::Levels;
using namespace Orvane::Splotter;
using Testing::Launch;
using Testing::StepUntil;

int FirstLevelWith(LevelCompletionMode mode) {
    Testing::TempDir scout;
    Launch probe(scout.Path());
    for (int number = 1; number <= 40; ++number)
        if (probe.Levels().GetLevelByNumber(number).Config->LevelCompletionMode == mode) return number;
    return 0;
}

// Started, any colour-mix tutorial closed, the weapon loaded and ready.
bool Playing(Launch& launch) {
    auto& states = launch.Container().Resolve<ILevelStateProvider>();
    auto& views = launch.Container().Resolve<ILevelViewProvider>();
    return StepUntil(launch.test, [&] {
        if (auto* tutorial = Testing::CurrentWindow<MixTutorialWindow>(launch.Container()); tutorial && tutorial->closeButton)
            Testing::Tap(launch.test, *tutorial->closeButton);
        auto* weapon = CurrentWeapon(views);
        return states.CurrentState() == LevelState::Started && weapon && weapon->Ready();
    });
}

TEST(LevelEndings, WithTheDiscGoneTheBallsLeftAreSpentForABonusAndTheLevelCompletes) {
    const int number = FirstLevelWith(LevelCompletionMode::UseAllBullets);
    ASSERT_GT(number, 0);
    Testing::TempDir data;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, number);
    ASSERT_TRUE(launch.placed);
    ASSERT_TRUE(Playing(launch));
    auto& c = launch.Container();
    auto& views = c.Resolve<ILevelViewProvider>();
    auto& score = c.Resolve<IScoreProvider>();
    auto& target = *views.Level()->HitTarget;
    // Cleared early by real shots: before each, the sectors take the front ball's colour, so it clears
    // whichever it strikes.
    auto& colors = c.Resolve<IBulletsColorProvider>();
    int shots = 0;
    while (target.AnyActiveElementExist() && shots < 40) {
        ASSERT_TRUE(StepUntil(launch.test, [&] { return CurrentWeapon(views)->Ready(); }));
        for (auto* sector : target.ActiveElements()) sector->color = colors.ActiveColors().front();
        CurrentWeapon(views)->Shoot();
        ++shots;
        ASSERT_TRUE(StepUntil(launch.test, [&] { return CurrentWeapon(views)->Ready() || !target.AnyActiveElementExist(); }));
    }
    ASSERT_EQ(c.Resolve<ILevelStateProvider>().CurrentState(), LevelState::Started);
    // Loaded balls all go; waiting ones only as long as the queue keeps them for an empty disc.
    const int loaded = int(CurrentWeapon(views)->Ammo().Bullets().size());
    ASSERT_GT(loaded, 1);
    const int before = score.CurrentScore();
    const int bonus = c.Resolve<SplotterConfig>().ScoreConfig.BallBonus;
    ASSERT_GT(bonus, 0);

    std::vector<long> spentAt;
    std::optional<int> scoreAtCompletion;
    auto spent = c.Resolve<Platform::SignalBus>().Subscribe<BonusBallSpent>([&](const BonusBallSpent&) { spentAt.push_back(launch.test.Frame()); });
    auto completing = c.Resolve<Platform::SignalBus>().Subscribe<LevelCompleting>([&] { scoreAtCompletion = score.CurrentScore(); });
    auto& states = c.Resolve<ILevelStateProvider>();
    ASSERT_TRUE(StepUntil(launch.test, [&] { return states.CurrentState() != LevelState::Started; }, Testing::TestEngine::FixedStep, 600));

    EXPECT_EQ(states.CurrentState(), LevelState::Completing);
    ASSERT_TRUE(scoreAtCompletion.has_value());
    const int left = int(spentAt.size());
    EXPECT_GE(left, loaded);
    EXPECT_EQ(*scoreAtCompletion, before + left * bonus) << "every ball spent counted, before the win";
    EXPECT_TRUE(CurrentWeapon(views)->Ammo().Bullets().empty()) << "none left in the weapon";
    for (size_t i = 1; i < spentAt.size(); ++i) EXPECT_GE(spentAt[i] - spentAt[i - 1], 7) << "one after another, not all at once";
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

TEST(LevelEndings, AShotThatLeavesTheMixLevelUnwinnableLosesItAtOnce) {
    constexpr int MixLevel = 7;  // the fixture's discolour level after mixing unlocks
    Testing::TempDir data;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, MixLevel);
    ASSERT_TRUE(launch.placed);
    ASSERT_TRUE(Playing(launch));
    auto& c = launch.Container();
    auto& views = c.Resolve<ILevelViewProvider>();
    auto& colors = c.Resolve<IBulletsColorProvider>();
    ASSERT_EQ(colors.ActiveColors().front(), "yellow");
    ShotForecast forecast(views, colors, c.Resolve<IHitResolver>());
    std::vector<SectorStruck> hits;
    std::optional<LevelLoss> lossAtFailing;
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto struck = bus.Subscribe<SectorStruck>([&](const SectorStruck& s) { hits.push_back(s); });
    auto failing = bus.Subscribe<LevelFailing>([&] { lossAtFailing = c.Resolve<ILevelLossReason>().Loss(); });

    // The first ball, yellow, fired when it will mix a sector (blue into green, or red into orange).
    bool fired = StepUntil(launch.test, [&] {
        forecast.Observe(Testing::TestEngine::FixedStep);
        if (!forecast.CanFire() || !forecast.Sure({HitResult::Mix}, 0.0f)) return false;
        CurrentWeapon(views)->Shoot();
        return true;
    });
    ASSERT_TRUE(fired);
    auto& states = c.Resolve<ILevelStateProvider>();
    ASSERT_TRUE(StepUntil(launch.test, [&] { return !hits.empty(); }));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].result, HitResult::Mix);
    EXPECT_EQ(states.CurrentState(), LevelState::Failing) << "lost in the frame of that hit";
    ASSERT_TRUE(lossAtFailing.has_value());
    EXPECT_EQ(lossAtFailing->cause, LossCause::DeadEnd);
    EXPECT_EQ(lossAtFailing->SectorColor, hits[0].NewColor) << "the mixed colour only the wild ball clears";
}

}  // namespace
