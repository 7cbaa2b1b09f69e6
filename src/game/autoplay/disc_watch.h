#pragma once
// What a person sees of the turning disc, and nothing more: the angle it has turned through over the
// last half second (the only ground for guessing its speed; the movement pattern's future is not
// looked at), and the sectors at the bottom and coming towards it, in the order they will reach the
// hit axis if the disc keeps turning the way it was seen to turn.
//
// Angles are degrees of turn about the parent's up axis (the disc's yaw), positive as the yaw grows.

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <vector>

#include "game/target/hit_target.h"

namespace Orvane::Splotter {

// One sector in view: the stretch of turn, in degrees along the way the disc is seen to turn, over
// which it stands at the bottom. The bottom sector has from <= 0 < to.
struct SeenSector {
    const HitElement* element = nullptr;
    float from = 0.0f;
    float to = 0.0f;
};

// The yaw of `rotation` turned from `before`, the short way, in degrees.
float YawTurn(const glm::quat& before, const glm::quat& rotation);

class DiscWatch {
public:
    static constexpr float MemorySeconds = 0.5f;   // how far back the speed is judged from
    static constexpr float StillSpeed = 1.0f;       // degrees per second below which the disc looks still
    static constexpr float LookStep = 2.0f;         // degrees between two looks along the rim

    // Once a frame: the disc's pose after `frameSeconds`. A new target starts a new memory.
    void Observe(const HitTarget* target, const glm::quat& rotation, float frameSeconds);
    void Forget() { target = nullptr; }

    // Degrees per second, signed, fitted to the angles seen over the last half second; 0 before two were seen.
    float Speed() const;
    // How the disc is seen to speed up or slow down: a parabola through the same half second of
    // angles, as its speed now and its change (degrees per second squared). A person sees a disc
    // slowing down; the straight line above lags a quarter of a second behind it. Zeros before
    // three angles were seen.
    struct Motion {
        float speed = 0.0f;
        float acceleration = 0.0f;
    };
    Motion Trend() const;
    // +1 or -1: the way the disc was last seen to turn (clockwise yaw until it has been seen to move).
    float Direction() const { return direction; }
    // How long this disc has been watched.
    double WatchedSeconds() const { return clock; }

    // The sector at the bottom and up to `ahead` more, in the order the disc brings them, as they
    // stand now. Sectors come from where the hit axis meets the disc with the disc turned by each look.
    std::vector<SeenSector> Look(HitTarget& target, int ahead) const;

private:
    struct Seen {
        double time = 0.0;   // seconds since this target was first seen
        float angle = 0.0f;  // turned since then, unwrapped
    };

    const HitTarget* target = nullptr;
    glm::quat last{1, 0, 0, 0};
    double clock = 0.0;
    float angle = 0.0f;
    float direction = 1.0f;
    std::array<Seen, 256> seen{};  // a ring: half a second at up to 500 frames a second
    size_t count = 0;              // valid entries
    size_t next = 0;               // where the next goes
};

}  // namespace Orvane::Splotter
