#pragma once
// A rigid body that moves its object. Its collider is the convex hull of the object's mesh (scaled
// by the object's world scale), or a unit box scaled the same way when the object has no mesh. The
// collider is built when the body joins the simulation, and again when the object's scale or the
// centre of mass changes; a mesh swapped while active takes effect at the next activation.
//
// While the object is active the body is simulated and its pose is written to the object's
// transform after each frame's steps; moving the transform from code moves the body with it
// (velocities kept). While the object is inactive the body is out of the world and frozen, keeping
// its velocities for when it comes back.
//
// The centre of mass is a point in the object's local space (the mesh bounds' centre until set);
// the body turns about it while the transform keeps following the object's own origin.

#include <glm/glm.hpp>

#include <memory>

#include "platform/engine/game_object.h"

class btDiscreteDynamicsWorld;

namespace Platform {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float kilograms);  // kept positive

    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);

    glm::vec3 Velocity() const;  // metres per second, world
    void SetVelocity(glm::vec3 value);
    glm::vec3 AngularVelocity() const;  // radians per second about world axes
    void SetAngularVelocity(glm::vec3 value);

    glm::vec3 CenterOfMass() const;  // local
    void SetCenterOfMass(glm::vec3 local);
    glm::vec3 WorldCenterOfMass() const;

    // A force of `force` for the next physics step only, from `centre` towards the centre of mass,
    // fading linearly from full at the centre to nothing at `radius` and beyond. No upward bias.
    // Ignored while the body is not simulated (its object inactive).
    void AddExplosionForce(float force, glm::vec3 centre, float radius);

    bool IsSimulated() const { return world != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    struct Body;

    // The world's side.
    void Enter(btDiscreteDynamicsWorld& simulation);  // builds the collider from the mesh and pose of now
    void Exit(btDiscreteDynamicsWorld& simulation);   // keeps the velocities for the next entry
    void Rebuild();                                   // the collider again, from the pose and mesh of now
    void FollowTransform();                           // a transform moved from code moves the body
    void ApplyPendingForce();                         // before one step
    void AfterSteps();                                // the simulated pose onto the transform
    glm::vec3 Gravity() const;

    std::unique_ptr<Body> body;              // the simulation's objects while in its world
    PhysicsWorld* world = nullptr;           // from joining (activation) until leaving
    float mass = 1.0f;
    bool useGravity = true;
    glm::vec3 velocity{0.0f};                // while out of the world
    glm::vec3 angularVelocity{0.0f};         // while out of the world
    glm::vec3 centerOfMass{0.0f};
    bool centerOfMassSet = false;            // else the mesh bounds' centre
    glm::vec3 pendingForce{0.0f};            // for the next step
    glm::vec3 writtenPosition{0.0f};         // the pose as last written, to see code moving it
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 writtenScale{1.0f};
};

}  // namespace Platform
