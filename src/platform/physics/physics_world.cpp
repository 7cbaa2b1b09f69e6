/*
 * Owns the Bullet simulation and keeps it in step with the objects' transforms. Rigid bodies
 * register through Join and wait in a list until the next step or ray cast builds them into the
 * simulation. Simulate first copies outside transform changes into the bodies, then runs the fixed
 * substeps, then writes the resulting poses back. Leave and DetachAll undo the registration, and
 * they clear the body's pointer to this world so that it does not call back into one that is gone.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/rigidbody.h"

namespace Platform {

using namespace PhysicsGlue;

namespace {
PhysicsWorld* worldInstance = nullptr;
Engine* worldEngine = nullptr;
}  // namespace

// The world is declared last because it holds pointers to the other members; it is built after
// them and destroyed before them.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

GameObject* PhysicsRayHit::Object() const { return body ? &body->Owner() : nullptr; }

PhysicsWorld::PhysicsWorld() : bullet(std::make_unique<Bullet>()) {
    bullet->world.setGravity(ToBt(settings.gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies must come out while the simulation still exists. After OnDestroy both lists are
    // already empty and this does nothing.
    DetachAll();
    if (worldInstance == this) worldInstance = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    auto& engine = Engine::Current();
    // A different engine gets a world of its own in its persistent scene.
    if (!worldInstance || worldEngine != &engine) {
        auto& object = engine.Scenes().Persistent().CreateObject("PhysicsWorld");
        worldInstance = &object.AddComponent<PhysicsWorld>();
        worldEngine = &engine;
    }
    return *worldInstance;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& value) {
    settings = value;
    // Simulate divides by the step, so it is kept above zero.
    settings.fixedStep = std::max(settings.fixedStep, 1e-4f);
    settings.maxSubsteps = std::max(settings.maxSubsteps, 1);
    bullet->world.setGravity(ToBt(settings.gravity));
    for (auto* body : bodies) body->SetUseGravity(body->UseGravity());  // each body holds its own gravity
}

void PhysicsWorld::Update() { Simulate(Time::DeltaTime()); }

void PhysicsWorld::Simulate(float seconds) {
    if (seconds > 0.0f) pendingTime += seconds;
    const double step = settings.fixedStep;
    // A hair of tolerance, so frames of exactly one step in float time never skip a step.
    int steps = static_cast<int>(std::floor(pendingTime / step + 1e-3));
    // With a step of 1/60, a call of 0.2 seconds asks for 12 substeps. At a limit of 5, pending
    // time is cut to 5 steps and ends at zero.
    if (steps > settings.maxSubsteps) {
        steps = settings.maxSubsteps;
        pendingTime = steps * step;
    }
    if (steps <= 0) return;
    // New bodies are built first, so the loop below covers them too.
    AddJoining();
    for (auto* body : bodies) body->FollowTransform();
    for (int i = 0; i < steps; ++i) {
        // Applying a force also empties it, so it acts during the first substep only.
        for (auto* body : bodies) body->ApplyPendingForce();
        // No substeps of its own: exactly one step of `step`, after which the forces are cleared.
        bullet->world.stepSimulation(static_cast<btScalar>(step), 0, static_cast<btScalar>(step));
        ++stepCount;
    }
    // The tolerance can grant a step slightly early, which would leave a small negative remainder.
    pendingTime = std::max(0.0, pendingTime - steps * step);
    for (auto* body : bodies) body->AfterSteps();
}

PhysicsRayHit PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    PhysicsRayHit result;
    float length = glm::length(direction);
    if (length <= 0.0f || !(maxDistance > 0.0f)) return result;
    AddJoining();
    // Lets the ray meet objects where their transforms are now, even if no step has run since they
    // moved.
    for (auto* body : bodies) body->FollowTransform();
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction / length * maxDistance);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    bullet->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return result;
    result.hit = true;
    result.point = ToGlm(callback.m_hitPointWorld);
    result.normal = ToGlm(callback.m_hitNormalWorld);
    // The fraction runs along the whole ray: 0.25 of a maximum of 20 is a distance of 5.
    result.distance = callback.m_closestHitFraction * maxDistance;
    // Rigidbody::Enter stored this pointer when it built the body.
    result.body = static_cast<Rigidbody*>(callback.m_collisionObject->getUserPointer());
    return result;
}

void PhysicsWorld::OnDestroy() {
    DetachAll();
    if (worldInstance == this) worldInstance = nullptr;
}

void PhysicsWorld::Join(Rigidbody& body) {
    if (std::find(joining.begin(), joining.end(), &body) == joining.end()) joining.push_back(&body);
    // Set while the body is still waiting, so it can leave before it was ever simulated.
    body.world = this;
}

void PhysicsWorld::Leave(Rigidbody& body) {
    // The body may be waiting or simulated, so both lists are checked. Only a simulated one has
    // anything to take out of Bullet.
    std::erase(joining, &body);
    if (auto it = std::find(bodies.begin(), bodies.end(), &body); it != bodies.end()) {
        bodies.erase(it);
        body.Exit(bullet->world);
    }
    body.world = nullptr;
}

void PhysicsWorld::AddJoining() {
    // Built now rather than on activation, so a mesh added after the body is part of its collider.
    for (auto* body : joining) {
        body->Enter(bullet->world);
        bodies.push_back(body);
    }
    joining.clear();
}

void PhysicsWorld::DetachAll() {
    for (auto* body : bodies) {
        body->Exit(bullet->world);
        body->world = nullptr;
    }
    // Waiting bodies were not built yet, so clearing their pointer is enough.
    for (auto* body : joining) body->world = nullptr;
    bodies.clear();
    joining.clear();
}

}  // namespace Platform
