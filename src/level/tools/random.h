#pragma once
// The random source of level picks and effects: one small interface so tests can fix the draws.

#include <random>

namespace Orvane {

class IRandom {
public:
    virtual ~IRandom() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;   // uniform; needs min < max
    virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// A fixed seed for the game's random source (`--playtest` gives each run its own); none: a fresh one.
struct GameSeed {
    unsigned seed = 0;
};

class StdRandom final : public IRandom {
public:
    StdRandom() : engine(std::random_device{}()) {}
    explicit StdRandom(unsigned seed) : engine(seed) {}

    int Range(int minInclusive, int maxExclusive) override {
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
    }
    float Range(float minInclusive, float maxInclusive) override {
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine);
    }

private:
    std::mt19937 engine;
};

}  // namespace Orvane
