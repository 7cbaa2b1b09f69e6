#pragma once
// The standard easing curves, chosen by value or by name ("OutQuad"), mapping progress 0..1 to 0..1.
// Every curve gives exactly 0 at the start and exactly 1 at the end, so tweens land on their targets.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;  // what a tween uses unless told otherwise

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// Authored data names eases by text; an unknown name is an authoring error.
void from_json(const nlohmann::json& j, Ease& ease);
void to_json(nlohmann::json& j, const Ease& ease);

}  // namespace Platform
