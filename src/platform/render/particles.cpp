/*
 * Simulates particles on the CPU, one step per Update. Play resets the cycle, and each Simulate
 * step ages and moves the living particles, removes the finished ones, and then emits bursts and
 * steady-rate particles through Spawn. New particles therefore stay at age 0 where they were
 * spawned until the next step. All random values come from one generator, so the order of draws in
 * Spawn is part of what a seed produces.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/time.h"

namespace Platform {

void ParticleSystem::Start() {
    // The seed is applied once, here: a later Play continues the sequence instead of repeating it.
    // If code has already called Play, the check below keeps its cycle from being restarted.
    random.seed(seed);
    if (playOnAwake && !playing) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
    playing = true;
    cycleTime = 0.0f;
    rateDebt = 0.0f;
    nextBurst = 0;
    // Room for all the emission can keep alive at once, made as the effect starts (with whatever
    // started it) rather than as the list grows while it emits.
    particles.reserve(Reach());
}

size_t ParticleSystem::Reach() const {
    // The extra one covers rounding in the carried fraction. A rate of 20 over 1 second with a
    // burst of 10 gives 21 + 10 = 31; looping with a 2.5 second lifetime spans 3 + 1 = 4 cycles,
    // so 124, capped by maxParticles.
    double perCycle = std::ceil(double(rateOverTime) * double(duration)) + 1.0;
    for (const auto& burst : bursts) perCycle += double(std::max(0, burst.count));
    const double lifetime = std::max(startLifetime.min, startLifetime.max);
    // A looping effect's particles outlive their cycle: those of every cycle they span are alive at once.
    const double cycles = loop ? std::ceil(lifetime / std::max(double(duration), 1e-4)) + 1.0 : 1.0;
    return size_t(std::clamp(perCycle * cycles, 0.0, double(std::max(0, maxParticles))));
}

void ParticleSystem::Stop() { playing = false; }
void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

float ParticleSystem::Random(const MinMax& range) {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    // Equal bounds still take a draw, so making a range constant does not shift the random values
    // that follow.
    return range.min + (range.max - range.min) * d(random);
}

void ParticleSystem::Spawn() {
    // At the limit a spawn is dropped, not postponed.
    if (int(particles.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    glm::vec3 dir;
    if (shape == Shape::Sphere) {
        // A uniform height together with a uniform angle covers the sphere evenly; a uniform polar
        // angle would crowd the poles.
        float z = 2.0f * unit(random) - 1.0f, a = 2.0f * std::numbers::pi_v<float> * unit(random);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), z, r * std::sin(a)};
    } else {
        float maxCos = std::cos(glm::radians(coneAngle));
        // The same idea on a cap around +Y: at 25 degrees the height runs from about 0.906 to 1.
        float y = maxCos + (1.0f - maxCos) * unit(random), a = 2.0f * std::numbers::pi_v<float> * unit(random);
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        dir = {r * std::cos(a), y, r * std::sin(a)};
    }
    Particle p;
    p.position = dir * radius * unit(random);
    p.velocity = dir * Random(startSpeed);
    if (worldSpace) {
        glm::mat4 world = GetTransform().WorldMatrix();
        p.position = glm::vec3(world * glm::vec4(p.position, 1.0f));
        // A w of 0 leaves the emitter's translation out, while its rotation and scale still shape
        // the velocity.
        p.velocity = glm::vec3(world * glm::vec4(p.velocity, 0.0f));
    }
    p.age = 0.0f;
    // Never zero, because ColorOf and SizeOf divide by the lifetime.
    p.lifetime = std::max(1e-4f, Random(startLifetime));
    p.startSize = Random(startSize);
    p.startColor = startColor.Evaluate(unit(random));
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // A zero step, as when game time stands still, does nothing at all, not even a burst due at
    // time 0.
    if (dt <= 0.0f) return;
    glm::vec3 pull{0.0f, -9.81f * gravity * dt, 0.0f};
    // Gravity points down in the world, so for particles kept in the emitter's space it is turned
    // into that space first; otherwise a tilted emitter would tilt the fall.
    if (!worldSpace) pull = glm::vec3(glm::inverse(GetTransform().WorldMatrix()) * glm::vec4(pull, 0.0f));
    for (auto& p : particles) {
        p.age += dt;
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing) return;
    auto byTime = [](const Burst& a, const Burst& b) { return a.time < b.time; };
    // The nextBurst cursor stops at the first burst that is not yet due, so an unsorted list would
    // hold back earlier ones behind it.
    if (!std::is_sorted(bursts.begin(), bursts.end(), byTime)) std::sort(bursts.begin(), bursts.end(), byTime);
    cycleTime += dt;
    while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime) Emit(bursts[nextBurst++].count);
    // The fraction is carried over, so the rate holds at any frame length: at 10 per second and
    // steps of 0.25 the debt is 2.5, emitting 2, then 3.0, emitting 3.
    rateDebt += rateOverTime * dt;
    int due = int(rateDebt);
    rateDebt -= float(due);
    Emit(due);
    if (cycleTime >= duration) {
        if (loop) {
            // Keeps the overshoot so loops do not drift: 1.25 in a 1 second cycle continues at
            // 0.25. The floor avoids a modulo by zero.
            cycleTime = std::fmod(cycleTime, std::max(duration, 1e-4f));
            nextBurst = 0;
            // Bursts of the new cycle that already fall within its elapsed part.
            while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime) Emit(bursts[nextBurst++].count);
        } else {
            // Only emission ends; living particles go on being simulated, and IsAlive stays true
            // until the last is gone.
            playing = false;
        }
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const { return p.startSize * sizeOverLifetime.Evaluate(p.age / p.lifetime); }

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    if (worldSpace) return p.position;
    return glm::vec3(GetTransform().WorldMatrix() * glm::vec4(p.position, 1.0f));
}

}  // namespace Platform
