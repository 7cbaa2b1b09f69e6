/*
 * Turns linear progress into eased progress, with one formula for each curve, and converts curves
 * to and from their names. Evaluate handles the two ends itself and picks a formula in between;
 * the power and bounce families share small helpers. The name table is indexed by the enum's
 * value, and the JSON functions go through it in both directions.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

// Sets how far the Back curves leave the 0..1 range: InBack dips to about -0.1 near t = 0.42.
constexpr float BackOvershoot = 1.70158f;

// Four parabolas, each shifted by the comma expression so that t is measured from the middle of
// its arc. The value reaches 1 at t = 0.364, falls to 0.75 at 0.545 and is back at 1 at 0.727; the
// later dips go only to 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

float InPower(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float OutPower(float t, int power) { return 1.0f - std::pow(1.0f - t, static_cast<float>(power)); }
// The factor 2^(power-1) makes the first half reach exactly 0.5 at the middle, where the mirrored
// second half takes over. For power 3, t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
float InOutPower(float t, int power) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) / 2.0f;
}

// Must stay in the order of the Ease enumerators, because the position here is the enum value. The
// size is fixed, so a forgotten entry would leave an empty name at the end.
constexpr std::array<std::string_view, 31> names = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",   "InOutQuart", "InQuint",    "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",     "OutCirc",   "InOutCirc",   "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",      "InOutBack",  "InBounce",  "OutBounce",   "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned so that curves with rounding in their formulas still land exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
        case Ease::OutSine: return std::sin(t * std::numbers::pi_v<float> / 2.0f);
        case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // At t = 0 this formula would give 2^-10, about 0.001; the check at the top makes it 0.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InElastic: {
            constexpr float c = 2.0f * std::numbers::pi_v<float> / 3.0f;
            // The sine repeats every 0.3 of t while the power of two grows to 1. The offset 10.75
            // puts the last peak at t = 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * std::numbers::pi_v<float> / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * std::numbers::pi_v<float> / 4.5f;
            // Both halves give 0.5 at the middle, where the sine's argument is -pi/2.
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
        }
        case Ease::InBack: return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the larger overshoot keeps the dip near -0.1,
            // as in InBack.
            constexpr float c = BackOvershoot * 1.525f;
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half holds a whole bounce curve at half size: t = 0.25 gives (1 -
            // OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, which then acts as Linear.
    return t;
}

// A value outside the table makes at() throw std::out_of_range.
std::string_view EaseName(Ease ease) { return names.at(static_cast<size_t>(ease)); }

// The match is exact, including case: "outquad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

// A value that is not a string throws from the JSON library, an unknown name throws here; in both
// cases ease keeps its old value.
void from_json(const nlohmann::json& j, Ease& ease) {
    auto name = j.get<std::string>();
    auto found = EaseFromName(name);
    if (!found) throw std::invalid_argument("Unknown ease '" + name + "'");
    ease = *found;
}

void to_json(nlohmann::json& j, const Ease& ease) { j = std::string(EaseName(ease)); }

}  // namespace Platform
