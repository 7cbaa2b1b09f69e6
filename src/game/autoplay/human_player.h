#pragma once
// `--playtest`: a model of a person playing, to measure how hard each level is for people (the bot
// sees everything and says nothing about that). It taps through the same pointer path as a finger
// (Finger) and presses the home, tutorial and result windows' buttons like the bot.
//
// What it knows: the sector at the bottom and the few coming towards it (DiscWatch), the front
// ball's colour, the rules (ShotJudge), its own tap-to-shot delay and the ball's flight time. What it
// does not: the movement pattern's future (its speed is its own fit to the last half second seen),
// the hidden rest of the ball queue. How it taps: planned at least ReactionSeconds ahead, landing
// within +-TimingError of the plan (seeded), never more than three taps a second; it waits for a
// good moment (HumanAim) and, after PatienceSeconds without one, takes the best-looking shot.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game/autoplay/disc_watch.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/human_aim.h"
#include "game/autoplay/play_records.h"
#include "game/level_view/level_view.h"
#include "level/levels.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class HumanPlayer final : public Platform::IInitializable, public Platform::ITickable {
public:
    static constexpr float ReactionSeconds = 0.15f;  // a tap is decided at least this far ahead
    static constexpr float TimingError = 0.08f;      // a tap lands up to this much early or late
    static constexpr float MinTapGap = 1.0f / 3.0f;  // at most three taps a second
    static constexpr float PatienceSeconds = 8.0f;   // then the best-looking shot will do
    static constexpr float SettleSeconds = 0.25f;    // looking at what a hit did before the next plan
    static constexpr float ResizeSettleSeconds = 0.1f;  // and at sectors still changing size, until they stop
    static constexpr float LookEvery = 0.1f;         // seconds between two plans while waiting
    static constexpr int SectorsAhead = 4;           // sectors in view beyond the bottom one
    static constexpr float HorizonSeconds = 2.0f;    // how far ahead a tap is considered

    HumanPlayer(const HumanPlay& options, HumanPlayRecord& record, const Platform::FrameTime& time, Platform::SignalBus& bus,
                Levels::ILevelStateProvider& states, Levels::ILevelProvider& levels, ILevelViewProvider& views,
                IPaletteProvider& palette, IMixingProvider& mixes, IFeatureProvider& features, Corvid::Ui::UiBuilder& windows);

    void Initialize() override;
    void Tick() override;

private:
    struct PlannedTap {
        double at = 0.0;        // when the finger goes down
        double intended = 0.0;  // when it meant it to
        ShotKind expected = ShotKind::Miss;
    };

    void Play(HitTarget& target);
    bool WeaponReady() const;
    std::optional<PlannedTap> Plan(HitTarget& target);
    float FlightSeconds(HitTarget& target) const;

    const HumanPlay& options;
    HumanPlayRecord& record;
    const Platform::FrameTime& time;
    Platform::SignalBus& bus;
    Levels::ILevelStateProvider& states;
    Levels::ILevelProvider& levels;
    ILevelViewProvider& views;
    ShotJudge judge;
    Finger finger;
    DiscWatch watch;

    std::mt19937_64 random;
    double clock = 0.0;            // seconds since the level started
    double lastTap = -1e9;         // when the finger last went down on the play field
    double readySince = 0.0;       // when the front ball became ready to fire
    double settledAt = 0.0;        // the last hit's outcome has been seen by then
    double nextLook = 0.0;         // no plan before this
    bool wasReady = false;
    std::optional<PlannedTap> planned;
    Platform::Connection stateChanges, hits;
};

}  // namespace Orvane::Splotter
