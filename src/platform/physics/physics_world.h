#pragma once
// The rigid-body world: one per engine, on a hidden object of the persistent scene, made when the
// first rigid body joins it. Once a frame it advances by the frame's scaled delta in fixed substeps,
// so a given sequence of frames always gives the same poses; a slow frame runs at most
// `maxSubsteps` of them and lets the rest of its time go, so it cannot make the next frame slower.
//
// Only bodies on active objects are in the world; an inactive body costs nothing per frame.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "platform/engine/game_object.h"

namespace Platform {

class Rigidbody;

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared
    float fixedStep = 1.0f / 60.0f;         // seconds per substep
    int maxSubsteps = 5;                    // per frame
};

struct PhysicsRayHit {
    bool hit = false;
    glm::vec3 point{0.0f};   // world
    glm::vec3 normal{0.0f};  // world, facing the ray
    float distance = 0.0f;   // from the ray's origin
    Rigidbody* body = nullptr;

    GameObject* Object() const;
};

class PhysicsWorld final : public Component {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, made on first use.
    static PhysicsWorld& Current();

    const PhysicsSettings& Settings() const { return settings; }
    void SetSettings(const PhysicsSettings& value);

    // Advances by `seconds` of game time: whole substeps now, the remainder carried to the next call.
    void Simulate(float seconds);
    long StepCount() const { return stepCount; }        // substeps run so far
    size_t SimulatedBodyCount() const { return bodies.size(); }

    // The nearest body whose collider the ray meets within `maxDistance`; `direction` need not be unit.
    PhysicsRayHit Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class Rigidbody;
    struct Bullet;

    void Join(Rigidbody& body);   // added before the next step or ray cast
    void Leave(Rigidbody& body);
    void AddJoining();
    void DetachAll();

    std::unique_ptr<Bullet> bullet;
    PhysicsSettings settings;
    std::vector<Rigidbody*> bodies;   // in the simulation, in the order they joined
    std::vector<Rigidbody*> joining;  // activated since the last step
    double pendingTime = 0.0;         // game time not yet stepped
    long stepCount = 0;
};

}  // namespace Platform
