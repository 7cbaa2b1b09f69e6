#pragma once
// Authored curves over a normalised time 0..1: a float curve and a colour gradient, both linear
// between their keys and held flat outside them.

#include <glm/glm.hpp>

#include <vector>

namespace Platform {

struct Curve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;  // sorted by time; empty evaluates to 1

    float Evaluate(float t) const;
    static Curve Constant(float value) { return Curve{{{0.0f, value}}}; }
    static Curve Linear(float from, float to) { return Curve{{{0.0f, from}, {1.0f, to}}}; }
};

struct Gradient {
    struct Key {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> keys;  // sorted by time; empty evaluates to white

    glm::vec4 Evaluate(float t) const;
    static Gradient Constant(glm::vec4 color) { return Gradient{{{0.0f, color}}}; }
    static Gradient Linear(glm::vec4 from, glm::vec4 to) { return Gradient{{{0.0f, from}, {1.0f, to}}}; }
};

// A value drawn uniformly between two bounds (equal bounds give a constant).
struct MinMax {
    float min = 1.0f;
    float max = 1.0f;
};

}  // namespace Platform
