#pragma once
// What a struck sector shows beyond the target's own animation: a push rings, a division sparks, a
// mix swirls in both colours, a discolour puffs white; a miss flashes the ball and gives the camera
// a light shake. A plain destroy keeps the ball's own burst and adds nothing.

#include "game/cameras/cameras.h"
#include "game/explain/strike_kind.h"
#include "game/pools/effects.h"
#include "platform/di.h"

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
    HitFeedback(Platform::SignalBus& bus, EffectsSpawner& effects, IProvider<GameCamerasController>& cameras)
        : bus(bus), effects(effects), cameras(cameras) {}

    void Initialize() override;

private:
    void OnStruck(const SectorStruck& struck);

    Platform::SignalBus& bus;
    EffectsSpawner& effects;
    IProvider<GameCamerasController>& cameras;
    Platform::Connection struck;
};

}  // namespace Orvane::Splotter
