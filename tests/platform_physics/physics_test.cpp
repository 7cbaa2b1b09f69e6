// Rigid bodies stepped frame by frame on a headless engine: gravity, activation, explosion forces,
// the centre of mass, ray casts, and the same poses for the same frames.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <optional>

#include "platform/physics.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Steps bodies through a known number of fixed frames and compares position and velocity with
// values worked out by hand. A body made or activated between frames joins the simulation at the
// next step, and pushes asked for meanwhile wait for that step, so the order of activating,
// pushing and stepping matters in each test. Tests that need a fresh world for each table row make
// their own engine beside the fixture's. The world is reached through PhysicsWorld::Current(),
// which follows the engine in use.
constexpr float Dt = Testing::TestEngine::FixedStep;
constexpr float G = 9.81f;

struct PhysicsTest : ::testing::Test {
    Testing::TestEngine test;

    // A unit cube (or `mesh`) with a body, at `position`.
    Rigidbody& Body(glm::vec3 position, std::shared_ptr<Mesh> mesh = Mesh::Cube(), bool active = true) {
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Body");
        // Set before the components are added, so a body meant to start inactive is never active,
        // not even for a moment.
        object.SetActive(active);
        object.GetTransform().localPosition = position;
        object.AddComponent<MeshRenderer>().mesh = std::move(mesh);
        return object.AddComponent<Rigidbody>();
    }
    static glm::vec3 Position(const Rigidbody& body) { return body.GetTransform().Position(); }
};

TEST_F(PhysicsTest, GravityPullsActiveBodiesByHalfGTSquared) {
    struct Case {
        const char* name;
        bool useGravity;
        std::optional<glm::vec3> worldGravity;
        float expectedAcceleration;  // downwards
    };
    const Case cases[] = {
        {"default gravity", true, std::nullopt, G},
        {"gravity switched off", false, std::nullopt, 0.0f},
        {"the world's gravity set lower", true, glm::vec3(0.0f, -1.62f, 0.0f), 1.62f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TestEngine engine;
        auto& object = engine.Engine().Scenes().Persistent().CreateObject("Falling");
        object.GetTransform().localPosition = {1.0f, 10.0f, -2.0f};
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(c.useGravity);
        if (c.worldGravity) {
            PhysicsSettings settings;
            settings.gravity = *c.worldGravity;
            // The fixture's engine exists as well; the row depends on Current() being the world of
            // the engine made inside the loop.
            PhysicsWorld::Current().SetSettings(settings);
        }
        const int frames = 60;
        engine.Step(frames);
        float t = frames * Dt;
        glm::vec3 p = object.GetTransform().Position();
        // Moving in whole steps misses the smooth formula by about one part in the number of
        // frames, 1/60 or 1.7 percent, which fits in the 2 percent allowed. The added 1e-5 is all
        // the room left when the expected fall is zero.
        EXPECT_NEAR(10.0f - p.y, 0.5f * c.expectedAcceleration * t * t, 0.02f * 0.5f * c.expectedAcceleration * t * t + 1e-5f);
        // Velocity is a plain sum of equal steps, with no such drift, so the tolerance can be much
        // tighter.
        EXPECT_NEAR(body.Velocity().y, -c.expectedAcceleration * t, 1e-3f);
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_FLOAT_EQ(p.z, -2.0f);
    }
}

TEST_F(PhysicsTest, InactiveBodyIsFrozenOutOfTheWorldAndKeepsItsVelocity) {
    auto& other = Body({10, 0, 0});  // keeps the world stepping
    auto& body = Body({0, 5, 0}, Mesh::Cube(), false);
    body.SetVelocity({3, 0, 0});
    body.SetUseGravity(false);
    test.Step(30);
    auto& world = PhysicsWorld::Current();
    EXPECT_GE(world.StepCount(), 30);
    EXPECT_TRUE(other.IsSimulated());
    EXPECT_EQ(world.SimulatedBodyCount(), 1u) << "an inactive body is not in the simulation";
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_EQ(Position(body), glm::vec3(0, 5, 0));
    // Had this been kept, the body would shoot upwards after activation: 1000 * (1 - 1/10) / 60 is
    // 15 units a second, far beyond the tolerance on y below.
    body.AddExplosionForce(1000.0f, {0, 4, 0}, 10.0f);  // ignored while inactive

    body.Owner().SetActive(true);
    test.Step(30);
    EXPECT_EQ(world.SimulatedBodyCount(), 2u);
    // 3 units a second for 30 frames is 1.5 units.
    EXPECT_NEAR(Position(body).x, 3.0f * 30 * Dt, 1e-4f) << "the velocity it was given while inactive";
    EXPECT_NEAR(Position(body).y, 5.0f, 1e-5f) << "no force was kept from while it was inactive";

    body.Owner().SetActive(false);
    glm::vec3 frozen = Position(body);
    test.Step(10);
    EXPECT_EQ(Position(body), frozen);
    EXPECT_EQ(world.SimulatedBodyCount(), 1u);
    // Still readable after the body has left the simulation.
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-5f);

    body.Owner().SetActive(true);
    // Activated and destroyed with no step between, so a body still waiting to join has to be
    // dropped as well.
    body.Owner().Destroy();
    test.Step();
    EXPECT_EQ(world.SimulatedBodyCount(), 1u) << "a destroyed body leaves the world";
}

TEST_F(PhysicsTest, ExplosionPushesAwayFadingWithDistanceForOneStep) {
    const float force = 600.0f, radius = 4.0f;
    const glm::vec3 centre{0, 0, 0};
    struct Case {
        const char* name;
        glm::vec3 position;
        float mass;
        float expectedSpeed;  // along centre → body
    };
    // Expected speed is force * (1 - distance / radius) * Dt / mass. At distance 1 that is 600 *
    // 0.75 / 60 = 7.5. The diagonal body is sqrt(5.5), about 2.35, away with mass 2, which gives
    // about 2.07. Beyond the radius the factor is taken as zero, not as negative.
    const Case cases[] = {
        {"near, to the side", {1, 0, 0}, 1.0f, force * 0.75f * Dt},
        {"farther, below", {0, -3, 0}, 1.0f, force * 0.25f * Dt},
        {"diagonal, heavier", {1.5f, 1.5f, 1.0f}, 2.0f, force * (1.0f - std::sqrt(5.5f) / radius) * Dt / 2.0f},
        {"beyond the radius", {0, 0, 5}, 1.0f, 0.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (const auto& c : cases) {
        auto& body = Body(c.position);
        body.SetMass(c.mass);
        body.SetUseGravity(false);
        bodies.push_back(&body);
    }
    test.Step();  // all in the world
    for (auto* body : bodies) body->AddExplosionForce(force, centre, radius);
    // One frame of three substeps: the force acts on the first only.
    test.Engine().Step(3 * Dt);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // None of the bodies sits at the centre itself, where the direction could not be
        // normalised.
        glm::vec3 expected = glm::normalize(cases[i].position - centre) * cases[i].expectedSpeed;
        glm::vec3 v = bodies[i]->Velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        EXPECT_NEAR(v.z, expected.z, 1e-3f);
    }
    // Gravity is off, so the velocity must not change any more. A force still acting would show up
    // here.
    test.Step(20);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        glm::vec3 expected = glm::normalize(cases[i].position - centre) * cases[i].expectedSpeed;
        EXPECT_NEAR(glm::length(bodies[i]->Velocity() - expected), 0.0f, 1e-3f) << "no force after the first step";
    }
}

TEST_F(PhysicsTest, ExplosionOnAFallingBodyAddsToGravityOnce) {
    auto& body = Body({2, 0, 0});
    test.Step();
    glm::vec3 fallen = body.Velocity();
    // Taken before the push, because the body has already fallen a little and the direction is no
    // longer exactly sideways.
    glm::vec3 away = body.WorldCenterOfMass();  // a little below the centre's height by now
    body.AddExplosionForce(120.0f, {0, 0, 0}, 4.0f);
    test.Step(10);
    // The distance is about 2 of 4, so half the force is left: 120 * 0.5 / 60 is about 1 unit a
    // second, almost all of it along x.
    glm::vec3 push = glm::normalize(away) * 120.0f * (1.0f - glm::length(away) / 4.0f) * Dt;
    EXPECT_NEAR(body.Velocity().x, push.x, 1e-4f);
    // Gravity counts in each of the ten steps, including the one that takes the push; the push
    // counts once.
    EXPECT_NEAR(body.Velocity().y, fallen.y + push.y - G * 10 * Dt, 1e-4f);
}

// Made ready while inactive, then activated and pushed in one go, as a loose piece is.
TEST_F(PhysicsTest, PieceActivatedAndPushedInOneFrameTakesThePushOnItsFirstStep) {
    auto& body = Body({0, 0, 0}, Mesh::Cube(), false);
    body.SetUseGravity(false);
    body.SetCenterOfMass({1, 0, 0});
    test.Step(5);

    // Activation has to come before the push, since an inactive body ignores explosion forces.
    body.Owner().SetActive(true);
    body.SetUseGravity(true);
    body.SetAngularVelocity({0, 2, 0});
    body.AddExplosionForce(90.0f, body.GetTransform().Position(), 3.0f);  // centred at its own origin
    EXPECT_EQ(PhysicsWorld::Current().SimulatedBodyCount(), 0u) << "joins at the next step";
    test.Step();
    // The centre of mass lies 1 unit from the blast with radius 3, leaving two thirds: 90 * 2/3 /
    // 60 = 1. Measured from the object's origin, the distance would be zero and there would be no
    // direction.
    EXPECT_NEAR(body.Velocity().x, 90.0f * (2.0f / 3.0f) * Dt, 1e-4f) << "pushed from its origin towards its centre of mass";
    EXPECT_NEAR(body.Velocity().y, -G * Dt, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, ColliderRebuiltBeforeTheStepKeepsTheWaitingPush) {
    // Each change alters the collider or its pivot between the push and the step that should apply
    // it.
    const std::pair<const char*, std::function<void(Rigidbody&)>> changes[] = {
        {"a new centre of mass", [](Rigidbody& b) { b.SetCenterOfMass({0.2f, 0, 0}); }},
        {"a new scale", [](Rigidbody& b) { b.GetTransform().localScale = glm::vec3(1.5f); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Testing::TestEngine engine;
        auto& object = engine.Engine().Scenes().Persistent().CreateObject("Body");
        object.AddComponent<MeshRenderer>().mesh = Mesh::Cube();
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        engine.Step();
        // One unit below with radius 2, so half of 60 pushes straight up, which makes 0.5 units a
        // second in one step. The amount is fixed by the state at this call; working it out again
        // after the centre of mass moved would tilt and weaken it.
        body.AddExplosionForce(60.0f, body.WorldCenterOfMass() - glm::vec3(0, 1, 0), 2.0f);
        change(body);
        engine.Step();
        EXPECT_NEAR(body.Velocity().y, 30.0f * Dt, 1e-4f);
    }
}

TEST_F(PhysicsTest, BodySpinsAboutItsCentreOfMass) {
    // A cube drawn off to the side of its object's origin, like a sector of a disc.
    auto offset = Mesh::Cube();
    // The cube now spans 1.5 to 2.5 in x and 0 to 1 in y, so the centre of its bounds is {2, 0.5,
    // 0} and its object's origin lies outside it.
    for (auto& v : offset->vertices) v.position += glm::vec3(2.0f, 0.5f, 0.0f);
    const glm::vec3 boundsCentre{2.0f, 0.5f, 0.0f};
    struct Case {
        const char* name;
        std::optional<glm::vec3> centerOfMass;  // none: left to the default
        glm::vec3 expectedPivot;                // local
    };
    const Case cases[] = {
        {"set at the drawn bounds' centre", boundsCentre, boundsCentre},
        {"set at a corner of the drawn cube", glm::vec3(1.5f, 1.0f, 0.5f), {1.5f, 1.0f, 0.5f}},
        {"the default", std::nullopt, boundsCentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TestEngine engine;
        auto& object = engine.Engine().Scenes().Persistent().CreateObject("Piece");
        object.GetTransform().localPosition = {0.5f, 1.0f, 0.0f};
        object.GetTransform().localRotation = glm::angleAxis(0.4f, glm::vec3(0, 0, 1));
        object.GetTransform().localScale = glm::vec3(0.5f);
        object.AddComponent<MeshRenderer>().mesh = offset;
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        if (c.centerOfMass) body.SetCenterOfMass(*c.centerOfMass);
        engine.Step();
        // Set twice on purpose: the pivot is measured from the object's origin, so repeating it
        // must not shift it further.
        if (c.centerOfMass) body.SetCenterOfMass(*c.centerOfMass);  // again while simulated: the same pivot
        body.SetAngularVelocity({0, 0, 3});
        // Applies scale, rotation and position to the local pivot, so it can be compared before
        // and after the spin in world space.
        auto worldPivot = [&] { return glm::vec3(object.GetTransform().WorldMatrix() * glm::vec4(c.expectedPivot, 1)); };
        glm::vec3 pivot = worldPivot();
        glm::vec3 origin = object.GetTransform().Position();
        engine.Step(40);
        EXPECT_LT(glm::length(worldPivot() - pivot), 1e-3f) << "the pivot stays put";
        EXPECT_LT(glm::length(body.WorldCenterOfMass() - pivot), 1e-3f);
        // With the pivot at the bounds' centre and scale 0.5, the origin is about 1.03 away and
        // moves about 1.7 in the 40 frames.
        EXPECT_GT(glm::length(object.GetTransform().Position() - origin), 0.1f) << "the object's origin swings round it";
        float turned = glm::angle(object.GetTransform().Rotation() * glm::inverse(glm::angleAxis(0.4f, glm::vec3(0, 0, 1))));
        // The starting rotation is taken out first. What remains is 3 radians a second for 40/60
        // s, or 2 radians.
        EXPECT_NEAR(turned, 3.0f * 40 * Dt, 1e-3f);
    }
}

TEST_F(PhysicsTest, RaycastHitsTheNearestActiveCollider) {
    auto& near = Body({3, 0, 0});
    auto& middle = Body({6, 0, 0}, Mesh::Sphere());
    auto& far = Body({9, 0, 0});
    for (auto* b : {&near, &middle, &far}) b->SetUseGravity(false);
    auto& world = PhysicsWorld::Current();

    // Before any step: bodies activated since the last step already take part.
    auto hit = world.Raycast({0, 0, 0}, {2, 0, 0}, 100.0f);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.body, &near);
    EXPECT_EQ(hit.Object(), &near.Owner());
    // The direction given has length 2, yet distance is in world units: the cube's near face is at
    // 3 - 0.5 = 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 2.0f).hit) << "short of the nearest";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f).hit) << "pointing away";
    EXPECT_FALSE(world.Raycast({0, 2, 0}, {1, 0, 0}, 100.0f).hit) << "passing above";

    test.Step();
    near.Owner().SetActive(false);
    // No step has run since the deactivation, so the cast itself must leave the body out. The
    // sphere's surface is at 6 - 0.5 = 5.5.
    hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
    EXPECT_EQ(hit.body, &middle) << "an inactive body is no collider";
    EXPECT_NEAR(hit.distance, 5.5f, 0.03f);

    far.GetTransform().localPosition = {-4, 0, 0};  // moved from code between frames
    hit = world.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f);
    EXPECT_EQ(hit.body, &far);
    // The cube's near face is now 4 - 0.5 away, found without a step in between.
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);

    middle.GetTransform().localScale = glm::vec3(2.0f);  // the collider grows with the object
    hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
    EXPECT_EQ(hit.body, &middle);
    // Twice the scale doubles the radius to 1, so the surface moves from 5.5 to 5.
    EXPECT_NEAR(hit.distance, 5.0f, 0.03f);
    test.Step();
    EXPECT_NEAR(middle.GetTransform().Position().x, 6.0f, 1e-4f) << "rebuilt in place";
}

// The world can go before its bodies (the persistent scene at shut-down): they let go of it.
TEST_F(PhysicsTest, BodiesOutliveTheirWorld) {
    auto& body = Body({0, 0, 0});
    test.Step(3);
    auto* first = &PhysicsWorld::Current();
    // Destroys the object carrying the world while the body still exists.
    first->Owner().Destroy();
    // The body belongs to no world during this frame, so it gains no speed; that is why three
    // steps are counted below and not four.
    test.Step();
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_NEAR(body.Velocity().y, -G * 3 * Dt, 1e-4f) << "the velocity as the world left it";
    // Activation is what makes a body join a world, so one left over from the old world has to be
    // switched off and on again.
    body.Owner().SetActive(false);
    body.Owner().SetActive(true);  // joins the engine's new world
    EXPECT_TRUE(body.IsSimulated());
    test.Step();
    EXPECT_NEAR(body.Velocity().y, -G * 4 * Dt, 1e-4f);
}

TEST_F(PhysicsTest, SlowFrameRunsAtMostTheSubstepLimit) {
    auto& body = Body({0, 0, 0});
    auto& world = PhysicsWorld::Current();
    // Brings the body into the world first, so the slow frame is measured on a body already
    // falling.
    test.Step();
    long before = world.StepCount();
    float v = body.Velocity().y;
    test.Engine().Step(1.0f);  // one second in one frame
    EXPECT_EQ(world.StepCount() - before, world.Settings().maxSubsteps);
    // Only the steps that ran add speed; a full second of gravity would give about 9.81.
    EXPECT_NEAR(body.Velocity().y, v - G * world.Settings().maxSubsteps * Dt, 1e-3f);
    before = world.StepCount();
    // Six ordinary frames must give exactly six steps; time carried over from the slow frame would
    // add more.
    test.Step(6);
    EXPECT_EQ(world.StepCount() - before, 6) << "the dropped time is not made up later";
}

// Bodies tumbling into each other, pushed apart: the run's poses for the same frames.
std::vector<glm::vec3> TumblingRun() {
    Testing::TestEngine engine;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        auto& object = engine.Engine().Scenes().Persistent().CreateObject("Piece");
        // Neighbours are about 0.86 apart, less than the shapes' width of 1, so they overlap from
        // the start and contacts decide the outcome.
        object.GetTransform().localPosition = {0.3f * i, 0.8f * i, 0.1f * (i % 2)};
        object.GetTransform().localRotation = glm::angleAxis(0.3f * i, glm::normalize(glm::vec3(1, 2, 3)));
        object.AddComponent<MeshRenderer>().mesh = i % 2 ? Mesh::Cube() : Mesh::Sphere();
        bodies.push_back(&object.AddComponent<Rigidbody>());
        bodies.back()->SetAngularVelocity({0.5f * i, -1.0f, 2.0f});
    }
    engine.Step();
    for (auto* b : bodies) b->AddExplosionForce(300.0f, {0, -1, 0}, 6.0f);
    engine.Step(90);
    std::vector<glm::vec3> poses;
    for (auto* b : bodies) {
        poses.push_back(b->GetTransform().Position());
        // Rotations are compared as well, so a difference in spin alone would show.
        poses.push_back(glm::eulerAngles(b->GetTransform().Rotation()));
    }
    return poses;
}

TEST(Physics, SameFramesGiveTheSamePoses) {
    auto first = TumblingRun();
    auto second = TumblingRun();
    // Compared exactly, with no tolerance. Each run has its own engine, so state left over from
    // the first would also show up here.
    EXPECT_EQ(first, second);
    // The first body starts at the origin, so any other position means that the simulation moved
    // it.
    EXPECT_NE(first[0], glm::vec3(0, 0, 0)) << "the run moved";
}

TEST_F(PhysicsTest, TemplatesCarryMassAndGravity) {
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Authored");
    // The cast is to a reference, so a component of another type throws here instead of giving a
    // null pointer.
    auto& body = dynamic_cast<Rigidbody&>(
        RigidbodyComponentType().add(object, nlohmann::json{{"mass", 2.5}, {"useGravity", false}}));
    EXPECT_FLOAT_EQ(body.Mass(), 2.5f);
    EXPECT_FALSE(body.UseGravity());
    // With no keys given, mass falls back to 1 and gravity to on.
    auto& plain = dynamic_cast<Rigidbody&>(RigidbodyComponentType().add(object, nlohmann::json::object()));
    EXPECT_FLOAT_EQ(plain.Mass(), 1.0f);
    EXPECT_TRUE(plain.UseGravity());
    bool listed = false;
    for (auto& type : PresentationComponentTypes()) listed |= type.name == "Rigidbody";
    EXPECT_TRUE(listed) << "the program's registry reads it from templates";
}

}  // namespace
