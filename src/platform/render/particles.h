#pragma once
// Particle systems simulated on the CPU in game time: bursts and a steady rate, a sphere or cone
// emitter, gravity, and colour and size over each particle's lifetime. Headless runs simulate them
// too (game code waits for them to end), only nothing draws them.

#include <glm/glm.hpp>

#include <random>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/curves.h"

namespace Platform {

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float startSize;
    glm::vec4 startColor;
};

class ParticleSystem final : public Component {
public:
    struct Burst {
        float time = 0.0f;  // seconds into each cycle
        int count = 10;
    };
    enum class Shape { Sphere, Cone };

    // Main module.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool worldSpace = true;  // particles stay where they were emitted when the emitter moves
    MinMax startLifetime{1.0f, 1.0f};
    MinMax startSpeed{2.0f, 4.0f};
    MinMax startSize{0.2f, 0.2f};
    Gradient startColor = Gradient::Constant(glm::vec4(1.0f));  // sampled at a random point per particle
    float gravity = 0.0f;      // multiples of 9.81 m/s², pulling along -Y
    int maxParticles = 1000;
    unsigned seed = 1;
    // Emission.
    float rateOverTime = 0.0f;
    std::vector<Burst> bursts;
    // Shape.
    Shape shape = Shape::Sphere;
    float radius = 0.1f;
    float coneAngle = 25.0f;  // degrees around +Y
    // Over lifetime.
    Gradient colorOverLifetime;  // multiplies the start colour
    Curve sizeOverLifetime;      // multiplies the start size

    void Play();
    void Stop();   // stops emitting; living particles finish
    void Clear();  // removes living particles
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }
    // What a particle looks like now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    glm::vec3 WorldPositionOf(const Particle& p) const;

    // Advances the simulation; Update calls it with the frame's game delta.
    void Simulate(float dt);

protected:
    // Plays on Start rather than on Awake, so fields filled after the component was added count.
    void Start() override;
    void Update() override;

private:
    float Random(const MinMax& range);
    void Spawn();
    size_t Reach() const;  // the most particles alive at once that the emission can make

    std::vector<Particle> particles;
    std::minstd_rand random;
    bool playing = false;
    float cycleTime = 0.0f;
    float rateDebt = 0.0f;
    size_t nextBurst = 0;
};

}  // namespace Platform
