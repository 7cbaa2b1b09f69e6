#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <array>

#include "platform/physics/bullet_glue.h"
#include "platform/physics/physics_world.h"
#include "platform/render/components.h"

namespace Platform {

using namespace PhysicsGlue;

namespace {

// Thin enough that ray hits and resting contacts sit within a centimetre of the drawn surface.
constexpr btScalar ColliderMargin = 0.01f;

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// Read the same way each time, so an untouched pose compares equal to the one written. The scale is
// the product of the local scales rather than the matrix's column lengths, which a rotation alone
// changes in the last bits (and the collider would be built again every frame).
Pose WorldPose(const Transform& transform) {
    glm::vec3 scale = transform.localScale;
    for (auto* parent = transform.Parent(); parent; parent = parent->Parent()) scale *= parent->localScale;
    return {glm::vec3(transform.WorldMatrix()[3]), transform.Rotation(), scale};
}

const Mesh* MeshOf(const GameObject& object) {
    auto* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh || renderer->mesh->vertices.empty()) return nullptr;
    return renderer->mesh.get();
}

}  // namespace

struct Rigidbody::Body {
    btDiscreteDynamicsWorld* simulation = nullptr;
    std::unique_ptr<btConvexHullShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    glm::vec3 scaledCenter{0.0f};  // centre of mass from the object's origin, scaled, unrotated
};

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world) world->Leave(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Join(*this); }

void Rigidbody::OnDisable() {
    if (world) world->Leave(*this);
}

void Rigidbody::OnDestroy() {
    if (world) world->Leave(*this);
}

void Rigidbody::SetMass(float kilograms) {
    mass = std::max(kilograms, 1e-6f);  // a mass of zero would make the body immovable
    if (!body) return;
    btVector3 inertia;
    body->shape->calculateLocalInertia(mass, inertia);
    body->rigid->setMassProps(mass, inertia);
    body->rigid->updateInertiaTensor();
    body->rigid->setGravity(ToBt(Gravity()));
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (body) body->rigid->setGravity(ToBt(Gravity()));
}

glm::vec3 Rigidbody::Gravity() const {
    return useGravity && world ? world->Settings().gravity : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::Velocity() const { return body ? ToGlm(body->rigid->getLinearVelocity()) : velocity; }

void Rigidbody::SetVelocity(glm::vec3 value) {
    if (body) body->rigid->setLinearVelocity(ToBt(value));
    else velocity = value;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body ? ToGlm(body->rigid->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
    if (body) body->rigid->setAngularVelocity(ToBt(value));
    else angularVelocity = value;
}

glm::vec3 Rigidbody::CenterOfMass() const {
    if (centerOfMassSet) return centerOfMass;
    const Mesh* mesh = MeshOf(Owner());
    if (!mesh) return glm::vec3(0.0f);
    glm::vec3 low = mesh->vertices.front().position, high = low;
    for (auto& v : mesh->vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return (low + high) * 0.5f;
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
    centerOfMass = local;
    centerOfMassSet = true;
    // The collider is laid out around the centre of mass, so it is built again about the new one.
    if (body) Rebuild();
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    return glm::vec3(GetTransform().WorldMatrix() * glm::vec4(CenterOfMass(), 1.0f));
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 centre, float radius) {
    if (!world || !(radius > 0.0f)) return;
    glm::vec3 away = WorldCenterOfMass() - centre;
    float distance = glm::length(away);
    // At the centre itself there is no direction to push in.
    if (distance >= radius || distance <= 1e-6f) return;
    pendingForce += away / distance * (force * (1.0f - distance / radius));
}

void Rigidbody::Enter(btDiscreteDynamicsWorld& simulation) {
    auto [position, rotation, scale] = WorldPose(GetTransform());
    glm::vec3 center = CenterOfMass();

    body = std::make_unique<Body>();
    body->simulation = &simulation;
    body->scaledCenter = scale * center;
    // The hull is laid out about the centre of mass, which is where the simulation turns a body.
    body->shape = std::make_unique<btConvexHullShape>();
    if (const Mesh* mesh = MeshOf(Owner())) {
        for (auto& v : mesh->vertices) body->shape->addPoint(ToBt(scale * (v.position - center)), false);
    } else {
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            body->shape->addPoint(ToBt(scale * (p - center)), false);
        }
    }
    body->shape->optimizeConvexHull();
    body->shape->recalcLocalAabb();
    body->shape->setMargin(ColliderMargin);

    btVector3 inertia;
    body->shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->shape.get(), inertia);
    info.m_startWorldTransform = btTransform(ToBt(rotation), ToBt(position + rotation * body->scaledCenter));
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(this);
    // Bodies never fall asleep: a sleeping body would ignore the next force or velocity it is given.
    body->rigid->setActivationState(DISABLE_DEACTIVATION);
    body->rigid->setFlags(body->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->rigid->setLinearVelocity(ToBt(velocity));
    body->rigid->setAngularVelocity(ToBt(angularVelocity));
    simulation.addRigidBody(body->rigid.get());
    body->rigid->setGravity(ToBt(Gravity()));

    writtenPosition = position;
    writtenRotation = rotation;
    writtenScale = scale;
}

void Rigidbody::Exit(btDiscreteDynamicsWorld& simulation) {
    if (!body) return;
    velocity = ToGlm(body->rigid->getLinearVelocity());
    angularVelocity = ToGlm(body->rigid->getAngularVelocity());
    simulation.removeRigidBody(body->rigid.get());
    body.reset();
    pendingForce = glm::vec3(0.0f);
}

void Rigidbody::Rebuild() {
    glm::vec3 force = pendingForce;
    auto* simulation = body->simulation;
    Exit(*simulation);
    Enter(*simulation);
    pendingForce = force;
}

void Rigidbody::FollowTransform() {
    auto [position, rotation, scale] = WorldPose(GetTransform());
    if (position == writtenPosition && rotation == writtenRotation && scale == writtenScale) return;
    if (scale != writtenScale) {
        Rebuild();
        return;
    }
    body->rigid->setWorldTransform(btTransform(ToBt(rotation), ToBt(position + rotation * body->scaledCenter)));
    body->simulation->updateSingleAabb(body->rigid.get());
    writtenPosition = position;
    writtenRotation = rotation;
}

void Rigidbody::ApplyPendingForce() {
    if (pendingForce == glm::vec3(0.0f)) return;
    body->rigid->applyCentralForce(ToBt(pendingForce));
    pendingForce = glm::vec3(0.0f);
}

void Rigidbody::AfterSteps() {
    const btTransform& pose = body->rigid->getWorldTransform();
    glm::quat rotation = ToGlm(pose.getRotation());
    auto& transform = GetTransform();
    transform.SetRotation(rotation);
    transform.SetPosition(ToGlm(pose.getOrigin()) - rotation * body->scaledCenter);
    Pose written = WorldPose(transform);
    writtenPosition = written.position;
    writtenRotation = written.rotation;
}

}  // namespace Platform
