#pragma once
// What a struck sector shows beyond the target's own animation: a push rings, a division sparks, a
// mix swirls in both colours, a discolour puffs white; a miss flashes the ball, and once the level's
// end has switched to the end camera, ShakeAfterMissCommand gives that camera a light shake (shaking
// the game camera would end with its switch-off). A plain destroy keeps the ball's own burst.

#include "game/cameras/cameras.h"
#include "game/explain/strike_kind.h"
#include "core/core.h"
#include "game/pools/effects.h"
#include "platform/di.h"
#include "tools/tools.h"

#include <utility>

namespace Orvane::Splotter {

// The effect a kind of strike plays and the colours it is tinted with; none for a plain destroy.
struct StrikeEffect {
    EffectType type = EffectType::PushRing;
    std::string color;        // colour id; empty keeps the authored tint
    std::string secondColor;  // colour id; empty: one colour
};
std::optional<StrikeEffect> StrikeEffectFor(const SectorStruck& struck);

class HitFeedback final : public Platform::IInitializable {
public:
    HitFeedback(Platform::SignalBus& bus, EffectsSpawner& effects) : bus(bus), effects(effects) {}

    void Initialize() override;
    // Whether a miss happened since the last ask; asking clears it.
    bool TakeMiss() { return std::exchange(missed, false); }

private:
    void OnStruck(const SectorStruck& struck);

    Platform::SignalBus& bus;
    EffectsSpawner& effects;
    bool missed = false;
    Platform::Connection struck;
};

// A level's failing, a frame on: the light shake when the failing was a miss.
class ShakeAfterMissCommand final : public Corvid::Command {
public:
    ShakeAfterMissCommand(HitFeedback& feedback, IProvider<GameCamerasController>& cameras) : feedback(feedback), cameras(cameras) {}

protected:
    Platform::Task<> Execute() override;

private:
    HitFeedback& feedback;
    IProvider<GameCamerasController>& cameras;
};

}  // namespace Orvane::Splotter
