#pragma once
// `--autoplay`: a bot that plays as a player would, through the same pointer path a finger takes
// (Platform::FeedPointer: the UI first, then the game's input). On the home and result windows it
// taps the centre of the window's button; in play it taps when the sector that the front ball will
// strike is one the ball clears. It never waits for ever: after `Patience` seconds without a sure
// shot one that looks good for the moment will do, after `GiveUp` seconds it fires whatever comes,
// and now and then it fires in haste without looking, so it loses sometimes, as people do. With `--levels N` it quits the program once N levels have ended and their result
// window has opened (the level's progress and banked score saved by then).

#include <optional>
#include <random>
#include <vector>

#include "game/autoplay/finger.h"
#include "game/autoplay/play_records.h"
#include "game/autoplay/shot_forecast.h"
#include "game/completion/score.h"
#include "game/hits/bullets_color_provider.h"
#include "level/levels.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class AutoPlayer final : public Platform::IInitializable, public Platform::ITickable {
public:
    static constexpr float Patience = 4.0f;      // seconds waiting for a sure shot before a likely one will do
    static constexpr float GiveUp = 12.0f;       // seconds before firing whatever the outlook
    static constexpr float HasteChance = 0.05f;  // of a ball being fired without looking
    static constexpr float SettleSeconds = 1.0f / 3.0f;  // the disc's layout after a hit

    AutoPlayer(const AutoPlay& options, AutoPlayRecord& record, Platform::Application& app, const Platform::FrameTime& time,
               Platform::SignalBus& bus, Levels::ILevelStateProvider& states, Levels::ILevelProvider& levels,
               ILevelViewProvider& views, BulletsColorProvider& queue, IHitResolver& rules,
               Corvid::Ui::UiBuilder& windows);

    void Initialize() override;
    void Tick() override;

private:
    void Play();
    bool Clearing() const;
    // A raised sector waits to be pushed back and the front ball has no other sector it could clear.
    bool OnlyAPushLeft() const;
    // The front ball clears or pushes some sector on the disc.
    bool CanClearAny() const;

    const AutoPlay& options;
    AutoPlayRecord& record;
    Platform::Application& app;
    const Platform::FrameTime& time;
    Platform::SignalBus& bus;
    Levels::ILevelStateProvider& states;
    Levels::ILevelProvider& levels;
    ILevelViewProvider& views;
    const BulletsColorProvider& queue;  // the whole queue, the waiting balls too
    ShotForecast forecast;
    Finger finger;

    bool wasReady = false;             // the weapon was ready last frame
    bool hasty = false;                // this ball goes without looking
    float waited = 0.0f;               // seconds this ball has waited for a shot
    float settling = 0.0f;             // seconds until the disc has settled from the last hit
    std::mt19937 random;
    Platform::Connection hits;
};

}  // namespace Orvane::Splotter
