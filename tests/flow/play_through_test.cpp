// Authored levels played through the whole program as a player would: `--level N`, then taps on
// the screen timed by looking at the disc. One level per completion mode is won by tapping only
// when the front ball will clear the sector at the bottom, and lost by tapping when it will not.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "game/splotter.h"
#include "game/weapon/weapon.h"
#include "input/input.h"
#include "level/levels.h"
#include "platform/input.h"
#include "program_boot.h"

namespace {

using namespace Orvane::Levels;
using namespace Orvane::Splotter;
using FlowTests::Launch;
using FlowTests::StepUntil;

// The first level number past the tutorials (whose every ball suits every sector) played with
// `mode`; 0 when none is authored.
int FirstLevelWith(ILevelProvider& levels, LevelCompletionMode mode) {
    for (int number = 1; number <= 40; ++number) {
        auto config = levels.GetLevelByNumber(number).Config;
        if (config->LevelCompletionMode == mode && config->LevelId.rfind("tutorial", 0) != 0) return number;
    }
    return 0;
}

// Plays as a person would: the ball takes a while to reach the disc and the disc turns meanwhile,
// so a shot is judged by the sector that will be at the bottom when the ball arrives (the disc's
// turn over the last frame, carried on for the flight).
class Player {
public:
    explicit Player(Launch& launch)
        : launch(launch),
          states(launch.Container().Resolve<ILevelStateProvider>()),
          views(launch.Container().Resolve<ILevelViewProvider>()),
          colors(launch.Container().Resolve<IBulletsColorProvider>()),
          rules(launch.Container().Resolve<IHitResolver>()),
          hits(launch.Container().Resolve<Platform::SignalBus>().Subscribe<HitProcessed>([this](const HitProcessed&) { settling = 20; })) {}

    // A colour-mix tutorial on the way is read and closed, as a person would.
    bool Started() {
        return StepUntil(launch.test, [&] {
            if (auto* tutorial = FlowTests::CurrentWindow<MixTutorialWindow>(launch.Container()); tutorial && tutorial->closeButton)
                FlowTests::Tap(launch.test, *tutorial->closeButton);
            Step();
            return states.CurrentState() == LevelState::Started && Ready();
        });
    }
    LevelState State() const { return states.CurrentState(); }

    // Taps whenever the shot will do one of `wanted` (on a bare disc, any shot), once the disc has
    // settled from the last hit, until the level ends. False if it never does.
    bool PlayToTheEnd(std::initializer_list<HitResult> wanted, int maxFrames = 60 * 240) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (State() != LevelState::Started) return true;
            if (settling == 0 && Ready() && !colors.ActiveColors().empty() && (Bare() || SureOutlook(wanted))) Tap();
            else Step();
        }
        return false;
    }

    // Taps only when the front ball will not clear a sector (a miss, or a mix that wastes it); a ball
    // that finds no such moment in a few seconds is spent on a good shot. Until the level ends.
    bool PlayBadly(int maxFrames = 60 * 240) {
        int waited = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (State() != LevelState::Started) return true;
            bool canFire = settling == 0 && Ready() && !colors.ActiveColors().empty() && !Bare();
            if (canFire && SureOutlook({HitResult::Fail, HitResult::Mix})) {
                Tap();
                waited = 0;
            } else if (canFire && ++waited > 60 * 4 && SureOutlook({HitResult::Destroy, HitResult::Divide, HitResult::Push})) {
                Tap();
                waited = 0;
            } else {
                Step();
            }
        }
        return false;
    }

private:
    HitTarget& Target() { return *views.Level()->HitTarget; }
    WeaponAmmo& Ammo() { return *views.Level()->LevelWeaponData.Weapon->weaponAmmo; }
    bool Ready() {
        auto* view = views.Level();
        return view && view->HitTarget && view->LevelWeaponData.Weapon && view->LevelWeaponData.Weapon->Ready();
    }
    bool Bare() { return Target().ActiveElements().empty(); }

    void Step() {
        if (views.Level() && views.Level()->HitTarget) lastRotation = Target().GetTransform().localRotation;
        if (settling > 0) --settling;
        launch.test.Step();
    }
    // A tap in the middle of the screen; the next frames carry it.
    void Tap() {
        Platform::InputSystem::Current().QueuePointerDown(Platform::PointerDevice::Touchscreen, {360, 900});
        Step();
        Platform::InputSystem::Current().QueuePointerUp(Platform::PointerDevice::Touchscreen, {360, 900});
        Step();
    }

    // True when the shot does one of `wanted` for an arrival a frame early, on time and a frame
    // late, so a sector edge passing by does not decide it.
    bool SureOutlook(std::initializer_list<HitResult> wanted) {
        auto& ball = *Ammo().Bullets().front();
        auto& target = Target();
        float seconds = glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / ball.movementSpeed;
        int frames = int(seconds / Testing::TestEngine::FixedStep) + 2;  // the tap's own two frames
        for (int f : {frames - 1, frames, frames + 1})
            if (std::find(wanted.begin(), wanted.end(), Outlook(f, ball.Damage)) == wanted.end()) return false;
        return true;
    }
    HitResult Outlook(int framesAhead, float damage) {
        auto& target = Target();
        auto& transform = target.GetTransform();
        const glm::quat now = transform.localRotation;
        const glm::quat turn = now * glm::inverse(lastRotation);  // the last frame's turn, about the parent's axes
        transform.localRotation = glm::angleAxis(glm::angle(turn) * float(framesAhead), glm::axis(turn)) * now;
        if (glm::angle(turn) < 1e-6f) transform.localRotation = now;
        auto* struck = target.Raycast({target.BottomChartPoint(), glm::normalize(target.TopChartPoint() - target.BottomChartPoint())});
        transform.localRotation = now;
        return struck ? rules.Resolve(colors.ActiveColors().front(), *struck, damage).result : HitResult::Fail;
    }

    Launch& launch;
    ILevelStateProvider& states;
    ILevelViewProvider& views;
    IBulletsColorProvider& colors;
    IHitResolver& rules;
    glm::quat lastRotation{1, 0, 0, 0};
    int settling = 0;  // frames until the disc's layout has settled from the last hit
    Platform::Connection hits;
};

class PlayThrough : public ::testing::TestWithParam<LevelCompletionMode> {};

TEST_P(PlayThrough, TimedTapsWinTheLevelAndWrongTapsLoseIt) {
    int number = 0;
    {
        Testing::TempDir scout;
        Launch probe(scout.Path());
        ASSERT_TRUE(probe.placed);
        number = FirstLevelWith(probe.Levels(), GetParam());
    }
    ASSERT_GT(number, 0) << "no authored level plays this mode";
    SCOPED_TRACE("level " + std::to_string(number));

    {
        Testing::TempDir data;
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, number);
        ASSERT_TRUE(launch.placed);
        Player player(launch);
        ASSERT_TRUE(player.Started());
        // Clearing modes take only shots that remove or push back a sector; the others any good shot.
        bool clearing = GetParam() != LevelCompletionMode::UseAllBullets;
        bool ended = clearing ? player.PlayToTheEnd({HitResult::Destroy, HitResult::Divide, HitResult::Push})
                              : player.PlayToTheEnd({HitResult::Destroy, HitResult::Divide, HitResult::Push, HitResult::Mix});
        ASSERT_TRUE(ended) << "the level never ended";
        EXPECT_EQ(player.State(), LevelState::Completing) << "well-timed taps win";
        EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
    }
    {
        Testing::TempDir data;
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, number);
        ASSERT_TRUE(launch.placed);
        Player player(launch);
        ASSERT_TRUE(player.Started());
        ASSERT_TRUE(player.PlayBadly()) << "the level never ended";
        EXPECT_EQ(player.State(), LevelState::Failing) << "taps on the wrong sectors lose";
    }
}

std::string ModeName(const ::testing::TestParamInfo<LevelCompletionMode>& info) {
    static const char* const names[] = {"DestroyAllSectors", "UseAllBullets", "DiscolorAllSectors", "EraseAllSectors"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PlayThrough,
                         ::testing::Values(LevelCompletionMode::DestroyAllSectors, LevelCompletionMode::UseAllBullets,
                                           LevelCompletionMode::DiscolorAllSectors, LevelCompletionMode::EraseAllSectors),
                         ModeName);

}  // namespace
