// Virtual cameras driving the rendering camera: priorities, blends, targets and noise.

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/render/components.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Runs a test engine frame by frame and reads the rendering camera's transform to see which
// virtual camera drives it and how it gets there. The fixture puts Camera and CameraBrain on one
// object and adds two virtual cameras of equal priority, the second inactive, so a test begins
// with a single candidate. Tests change activation, priority, targets or noise and then step,
// because the brain's choice shows only after a frame has run. The last test uses neither brain
// nor frames: it places a Camera directly and checks that projecting a point and casting a ray
// back agree.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scene = test.Engine().Scenes().Persistent();
        auto& main = scene.CreateObject("Main");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        // Linear easing keeps the expected positions simple fractions of the way: at 1/60 s a
        // frame, 0.5 s is 30 frames.
        brain->defaultBlend = {0.5f, Ease::Linear};
        home = &Virtual(scene, "Home", {0, 0, 10}, 10);
        game = &Virtual(scene, "Game", {0, 5, 10}, 10);
        game->Owner().SetActive(false);
    }

    // The scene owns the new object, so the returned reference, kept by SetUp as a plain pointer,
    // is good only while that object exists.
    VirtualCamera& Virtual(Scene& scene, const char* name, glm::vec3 at, int priority) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().localPosition = at;
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }

    glm::vec3 Position() const { return camera->GetTransform().Position(); }

    Testing::TestEngine test;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* home = nullptr;
    VirtualCamera* game = nullptr;
};

TEST_F(CameraRig, FirstCameraCutsThenASwitchBlendsToTheEnd) {
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), home);
    EXPECT_FALSE(brain->IsBlending()) << "nothing to blend from at start";
    EXPECT_EQ(Position(), glm::vec3(0, 0, 10));

    home->Owner().SetActive(false);
    game->Owner().SetActive(true);
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), game);
    EXPECT_TRUE(brain->IsBlending());
    test.Step(14);  // 15 frames of 1/60 s: half of the 0.5 s blend
    EXPECT_TRUE(brain->IsBlending());
    // The blend covers 5 units in 30 frames, about 0.167 a frame, so a tolerance of 0.05 still
    // catches a count that is one frame off.
    EXPECT_NEAR(Position().y, 2.5f, 0.05f);
    test.Step(15);
    EXPECT_FALSE(brain->IsBlending());
    // Exact equality is intended: a finished blend must land on the target pose, not merely close
    // to it.
    EXPECT_EQ(Position(), glm::vec3(0, 5, 10));
    EXPECT_TRUE(game->IsLive());
    EXPECT_FALSE(home->IsLive());
}

TEST_F(CameraRig, PriorityThenLatestActivationDecides) {
    game->Owner().SetActive(true);  // same priority, activated later
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), game);
    // A changed priority counts from the next frame, with no re-activation: 20 now beats 10,
    // although game was activated later.
    home->priority = 20;
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), home);
    // Re-activating the lower one does not beat a higher priority.
    game->Owner().SetActive(false);
    game->Owner().SetActive(true);
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), home);
}

TEST_F(CameraRig, BlendInterruptedMidwayStartsFromWhereTheCameraIs) {
    test.Step();
    home->Owner().SetActive(false);
    game->Owner().SetActive(true);
    test.Step(15);
    // About 2.5 after 15 of the 30 frames; it is measured rather than assumed, so the next check
    // does not depend on the exact blend curve.
    float midway = Position().y;
    game->Owner().SetActive(false);
    home->Owner().SetActive(true);
    test.Step();
    // One frame of a fresh blend from 2.5 back to 0 moves about 0.08, well inside 0.25, while a
    // restart from game's own position would show up as 5.
    EXPECT_NEAR(Position().y, midway, 0.25f) << "no jump back to the start";
    // 40 frames outlast the 30 of the second blend, which runs its full length although it starts
    // halfway.
    test.Step(40);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Position(), glm::vec3(0, 0, 10));
}

TEST_F(CameraRig, FollowAndLookAtTargets) {
    auto& target = test.Engine().Scenes().Persistent().CreateObject("Target");
    target.GetTransform().localPosition = {3, 0, 0};
    home->follow = &target.GetTransform();
    home->followOffset = {0, 0, 8};
    home->lookAt = &target.GetTransform();
    test.Step();
    // Target (3, 0, 0) plus offset (0, 0, 8), reached exactly in the first frame, so following
    // must not lag here.
    EXPECT_EQ(Position(), glm::vec3(3, 0, 8));
    glm::vec3 forward = camera->GetTransform().Rotation() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);

    home->followOffset = {0, 4, 4};
    test.Step();
    forward = camera->GetTransform().Rotation() * glm::vec3(0, 0, -1);
    // The camera now sits at (3, 4, 4) and the target at (3, 0, 0), so the view must run along (0,
    // -4, -4); a dot product of 1 between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -4, -4))), 1.0f, 1e-4f);
}

TEST_F(CameraRig, NoiseMovesTheViewOnlyWhileItsGainsAreUp) {
    auto& noise = home->Owner().AddComponent<CameraNoise>();
    noise.profile = NoiseProfile::Shake();
    noise.amplitudeGain = 0.0f;
    test.Step(3);
    EXPECT_EQ(Position(), glm::vec3(0, 0, 10));
    noise.amplitudeGain = 2.0f;
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        test.Step();
        // Noise may pass near zero in any single frame, so the largest offset over ten frames is
        // kept and then held between a lower and an upper bound.
        moved = std::max(moved, glm::length(Position() - glm::vec3(0, 0, 10)));
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_LT(moved, 0.5f);
}

}  // namespace

namespace {

TEST(RenderCamera, ScreenPointsAndRaysAgree) {
    Testing::TestEngine test;
    auto& o = test.Engine().Scenes().Persistent().CreateObject("Camera");
    o.GetTransform().localPosition = {1, 2, 10};
    o.GetTransform().localRotation = glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0));  // looking a little down
    auto& camera = o.AddComponent<Camera>();
    glm::vec3 forward = o.GetTransform().Rotation() * glm::vec3(0, 0, -1);

    // The logical screen is 720 x 1280, so (360, 640) is its centre and the ray there must run
    // along the camera's forward axis.
    auto centre = camera.ScreenPointToRay({360, 640});
    EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-5f);

    for (glm::vec3 world : {glm::vec3(1, 0, 0), glm::vec3(-2, 3, -5), glm::vec3(3, -1, 2)}) {
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        auto ray = camera.ScreenPointToRay({screen.x, screen.y});
        glm::vec3 toPoint = world - ray.origin;
        // Subtracting the part of toPoint along the ray leaves its perpendicular distance, which
        // works only with a unit direction. Measuring from ray.origin avoids assuming that rays
        // start at the camera's position.
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(toPoint - along * ray.direction), 1e-3f) << "the ray passes through the point";
        // Depth is the distance along forward, not the straight-line distance: for (1, 0, 0) the
        // offset (0, -2, -10) gives about 10.2.
        EXPECT_NEAR(screen.z, glm::dot(world - o.GetTransform().Position(), forward), 1e-3f) << "view depth";
    }
    // Up on the screen is up in the world: a point above the centre has a larger screen y.
    EXPECT_GT(camera.WorldToScreenPoint(glm::vec3(1, 3, 0)).y, camera.WorldToScreenPoint(glm::vec3(1, 1, 0)).y);
}

}  // namespace
