#pragma once
// The random source of level picks and effects: one small interface so tests can fix the draws.
// Every draw that game logic makes comes from a seeded engine, so a run is repeated by its seed.

#include <random>

namespace Orvane::Levels {

class IRandom {
public:
    virtual ~IRandom() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;   // uniform; needs min < max
    virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// The seed of a run (`--seed`); the program always binds one.
struct RandomSeed {
    static constexpr unsigned Default = 20270104u;  // the run without `--seed`, windowed or headless
    unsigned value = Default;
};

class StdRandom final : public IRandom {
public:
    StdRandom() : engine(RandomSeed::Default) {}
    explicit StdRandom(RandomSeed seed) : engine(seed.value) {}

    int Range(int minInclusive, int maxExclusive) override {
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
    }
    float Range(float minInclusive, float maxInclusive) override {
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine);
    }

private:
    std::mt19937 engine;
};

}  // namespace Orvane::Levels
