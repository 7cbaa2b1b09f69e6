/*
 * Gives each kind of pooled object its own key type, so a ball id can't be passed where an effect
 * id is expected. The keys are read from the settings assets, select the template there and then
 * index the sub-pools in UniversalPool. They need equality for the settings lookup, ordering for
 * the pool map and a JSON form for both loading and error messages.
 */
#pragma once
// Pool keys: one small value record per kind of pooled object, compared by value.

#include <nlohmann/json.hpp>

#include "configs/configs.h"

namespace Orvane::Splotter {

// Returned by the PoolType() overrides of the settings structs, so the kind is fixed in code;
// unlike the enums below, it gets no JSON names here.
enum class PoolType : int { Bullet = 0, Effect = 1, ErasedSector = 2, BulletIndicator = 3 };

enum class BulletType : int { Ball = 0 };
CORVID_CONFIG_ENUM(BulletType, {BulletType::Ball, "Ball"})
enum class EffectType : int { BallsExplosion = 0, Confetti = 1, Dust = 2, PushRing = 3, DivideSparks = 4, MixSwirl = 5, DiscolourPuff = 6, MissFlash = 7 };
// A new effect needs its name here and an entry in the effects settings asset: spawning an id the
// asset doesn't list throws std::invalid_argument.
CORVID_CONFIG_ENUM(EffectType, {EffectType::BallsExplosion, "BallsExplosion"}, {EffectType::Confetti, "Confetti"},
                 {EffectType::Dust, "Dust"}, {EffectType::PushRing, "PushRing"}, {EffectType::DivideSparks, "DivideSparks"},
                 {EffectType::MixSwirl, "MixSwirl"}, {EffectType::DiscolourPuff, "DiscolourPuff"}, {EffectType::MissFlash, "MissFlash"})
enum class ErasedSectorType : int { Default = 0 };
CORVID_CONFIG_ENUM(ErasedSectorType, {ErasedSectorType::Default, "Default"})
enum class BulletIndicatorType : int { Simple = 0 };
CORVID_CONFIG_ENUM(BulletIndicatorType, {BulletIndicatorType::Simple, "Simple"})

struct BulletId {
    BulletType bulletType = BulletType::Ball;
    // The defaulted <=> also brings ==, which the settings lookup uses, while std::map sorts by <.
    auto operator<=>(const BulletId&) const = default;
};
struct EffectId {
    EffectType effectType = EffectType::BallsExplosion;
    auto operator<=>(const EffectId&) const = default;
};
struct ErasedSectorId {
    // The JSON key follows this member's name, so it is "erasedSectorId", not the enum's name.
    ErasedSectorType erasedSectorId = ErasedSectorType::Default;
    auto operator<=>(const ErasedSectorId&) const = default;
};
struct BulletIndicatorId {
    BulletIndicatorType bulletIndicatorType = BulletIndicatorType::Simple;
    auto operator<=>(const BulletIndicatorId&) const = default;
};

// A key is written as its one-member object, e.g. {"effectType": "Confetti"}, or as the bare name.
#define ORVANE_POOL_ID_JSON(Id, member)                                                    \
    inline void from_json(const nlohmann::json& j, Id& id) {                               \
        if (j.is_object()) ::Corvid::Configs::ReadMember(j, #member, id.member);                    \
        else j.get_to(id.member);                                                          \
    }                                                                                      \
    inline void to_json(nlohmann::json& j, const Id& id) { j = nlohmann::json{{#member, id.member}}; }

// Reading takes both forms, writing gives only the object: "Dust" is read as EffectId{Dust} and
// written back as {"effectType": "Dust"}.
ORVANE_POOL_ID_JSON(BulletId, bulletType)
ORVANE_POOL_ID_JSON(EffectId, effectType)
ORVANE_POOL_ID_JSON(ErasedSectorId, erasedSectorId)
ORVANE_POOL_ID_JSON(BulletIndicatorId, bulletIndicatorType)
#undef ORVANE_POOL_ID_JSON

}  // namespace Orvane::Splotter
