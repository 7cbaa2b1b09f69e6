/*
 * Answers each struck sector with a tinted effect at the point of impact and remembers a miss for
 * later. OnStruck only raises the `missed` flag; ShakeAfterMissCommand collects it through
 * TakeMiss when it runs, so the two share nothing but that flag.
 */
#include "game/explain/hit_feedback.h"

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

// For example, a rainbow ball that mixes a red sector into blue swirls in blue and red, while a
// ball of an ordinary colour keeps its own.
std::optional<StrikeEffect> StrikeEffectFor(const SectorStruck& struck) {
    // A rainbow ball shows what it turned the sector into rather than its own grey.
    const std::string& ball = struck.BulletColor == SplotterConstants::AnyColor && !struck.NewColor.empty() ? struck.NewColor
                                                                                                           : struck.BulletColor;
    switch (StrikeKindOf(struck)) {
        case StrikeKind::Push: return StrikeEffect{EffectType::PushRing, struck.SectorColor, {}};
        case StrikeKind::Divide: return StrikeEffect{EffectType::DivideSparks, struck.SectorColor, {}};
        case StrikeKind::Mix: return StrikeEffect{EffectType::MixSwirl, ball, struck.SectorColor};
        case StrikeKind::Discolour: return StrikeEffect{EffectType::DiscolourPuff, {}, {}};
        case StrikeKind::Fail: return StrikeEffect{EffectType::MissFlash, struck.BulletColor, SplotterConstants::EmptyColor};
        case StrikeKind::Destroy: return std::nullopt;
    }
    return std::nullopt;
}

void HitFeedback::Initialize() {
    struck = bus.Subscribe<SectorStruck>([this](const SectorStruck& s) { OnStruck(s); });
}

void HitFeedback::OnStruck(const SectorStruck& s) {
    if (auto effect = StrikeEffectFor(s))
        effects.Create(EffectId{effect->type}, {effect->color, s.Point, effect->secondColor}).Play();
    if (s.result == HitResult::Fail) missed = true;
}

Platform::Task<> ShakeAfterMissCommand::Execute() {
    // TakeMiss is asked first so that the flag is cleared even with no cameras present; the other
    // order could carry an old miss over to a later run.
    if (feedback.TakeMiss() && cameras.HasInstance()) cameras.Instance().ShakeCamera(CameraShakeType::Light);
    co_return;
}

}  // namespace Orvane::Splotter
