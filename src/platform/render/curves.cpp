/*
 * Evaluates float curves and colour gradients through one shared sampler, once each has answered
 * for an empty key list.
 */
#include "platform/render/curves.h"

namespace Platform {
namespace {

// Linear between neighbouring keys, flat outside; keys are read through `value`.
template <class Keys, class Get>
auto Sample(const Keys& keys, float t, Get value) {
    // These two returns leave t between the first and last times, so the search below stops at a
    // valid key.
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    size_t i = 1;
    while (t > keys[i].time) ++i;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    float span = b.time - a.time;
    // Keys 2 at time 0 and 4 at time 1 give f = 0.25 and 2.5 at t = 0.25.
    float f = span <= 0.0f ? 1.0f : (t - a.time) / span;
    return value(a) + (value(b) - value(a)) * f;
}

}  // namespace

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    return Sample(keys, t, [](const Key& k) { return k.value; });
}

glm::vec4 Gradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    return Sample(keys, t, [](const Key& k) { return k.color; });
}

}  // namespace Platform
