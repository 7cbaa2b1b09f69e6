// Virtual cameras driving the rendering camera: priorities, blends, targets and noise.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/render/components.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Drives a rendering camera through virtual cameras and checks the pose and projection that come
// out. The fixture sets up a camera with a brain and two virtual cameras of equal priority, five
// units apart in height, with the second switched off. Its tests change activation, priority,
// targets or noise, step the engine so that the brain picks and blends, then read the rendering
// camera's transform. The later tests leave the brain out and check the camera's own mathematics:
// screen points against rays, and the reference view fitted into a safe area.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scene = test.Engine().Scenes().Persistent();
        auto& main = scene.CreateObject("Main");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        // Linear over 0.5 s is 30 equal frames, so the expected height partway through a blend is
        // plain proportion.
        brain->defaultBlend = {0.5f, Ease::Linear};
        home = &Virtual(scene, "Home", {0, 0, 10}, 10);
        game = &Virtual(scene, "Game", {0, 5, 10}, 10);
        // With game off, home is the sole candidate at the first step; switching game on later
        // also makes it the latest activated, which settles a tie at priority 10.
        game->Owner().SetActive(false);
    }

    VirtualCamera& Virtual(Scene& scene, const char* name, glm::vec3 at, int priority) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().localPosition = at;
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }

    // The rendering camera's position, not that of either virtual camera, so it shows what the
    // brain applied.
    glm::vec3 Position() const { return camera->GetTransform().Position(); }

    Testing::TestEngine test;
    // These pointers own nothing: SetUp fills them from components added to the engine's
    // persistent scene, and they are valid while that engine and those objects live.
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
    // This step already counts as the first frame of the blend, which is why 14 more make 15.
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), game);
    EXPECT_TRUE(brain->IsBlending());
    test.Step(14);  // 15 frames of 1/60 s: half of the 0.5 s blend
    EXPECT_TRUE(brain->IsBlending());
    // Height runs from 0 to 5, so halfway is 2.5. One frame moves it 5/30, about 0.17, so the 0.05
    // tolerance catches a blend that is a frame out.
    EXPECT_NEAR(Position().y, 2.5f, 0.05f);
    test.Step(15);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Position(), glm::vec3(0, 5, 10));
    EXPECT_TRUE(game->IsLive());
    EXPECT_FALSE(home->IsLive());
}

TEST_F(CameraRig, PriorityThenLatestActivationDecides) {
    game->Owner().SetActive(true);  // same priority, activated later
    test.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), game);
    // Changed on a camera that is already active: the next step must pick it up without a new
    // activation, and 20 beats 10 although game was activated later.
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
    float midway = Position().y;
    game->Owner().SetActive(false);
    home->Owner().SetActive(true);
    test.Step();
    // From about 2.5 back to 0 over 30 frames, one frame moves roughly 0.08. A blend that started
    // from game's own position would put the camera near 4.8 and fail.
    EXPECT_NEAR(Position().y, midway, 0.25f) << "no jump back to the start";
    test.Step(40);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Position(), glm::vec3(0, 0, 10));
}

TEST_F(CameraRig, FollowAndLookAtTargets) {
    auto& target = test.Engine().Scenes().Persistent().CreateObject("Target");
    target.GetTransform().localPosition = {3, 0, 0};
    home->follow = &target.GetTransform();
    // The expected position is the target's plus the offset: (3, 0, 0) + (0, 0, 8). The target
    // then lies straight down -Z, the camera's forward axis.
    home->followOffset = {0, 0, 8};
    home->lookAt = &target.GetTransform();
    test.Step();
    EXPECT_EQ(Position(), glm::vec3(3, 0, 8));
    glm::vec3 forward = camera->GetTransform().Rotation() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);

    home->followOffset = {0, 4, 4};
    test.Step();
    forward = camera->GetTransform().Rotation() * glm::vec3(0, 0, -1);
    // The camera now sits at (3, 4, 4), so the target is in direction (0, -4, -4). The dot product
    // of two unit vectors reaches 1 when they point the same way.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -4, -4))), 1.0f, 1e-4f);
}

TEST_F(CameraRig, NoiseMovesTheViewOnlyWhileItsGainsAreUp) {
    auto& noise = home->Owner().AddComponent<CameraNoise>();
    noise.profile = NoiseProfile::Shake();
    noise.amplitudeGain = 0.0f;
    test.Step(3);
    EXPECT_EQ(Position(), glm::vec3(0, 0, 10));
    noise.amplitudeGain = 2.0f;
    // Noise can pass close to zero on a given frame, so the largest shift over ten frames is
    // judged, with an upper bound to keep the shake small.
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        test.Step();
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

    // The centre of a 720 by 1280 screen, where the ray must run along the camera's forward axis.
    auto centre = camera.ScreenPointToRay({360, 640});
    EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-5f);

    for (glm::vec3 world : {glm::vec3(1, 0, 0), glm::vec3(-2, 3, -5), glm::vec3(3, -1, 2)}) {
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        auto ray = camera.ScreenPointToRay({screen.x, screen.y});
        glm::vec3 toPoint = world - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        // Taking away the part of toPoint that lies along the ray leaves its perpendicular part,
        // whose length is the distance from point to ray. This relies on a unit-length direction.
        EXPECT_LT(glm::length(toPoint - along * ray.direction), 1e-3f) << "the ray passes through the point";
        EXPECT_NEAR(screen.z, glm::dot(world - o.GetTransform().Position(), forward), 1e-3f) << "view depth";
    }
    // Up on the screen is up in the world: a point above the centre has a larger screen y.
    EXPECT_GT(camera.WorldToScreenPoint(glm::vec3(1, 3, 0)).y, camera.WorldToScreenPoint(glm::vec3(1, 1, 0)).y);
}

}  // namespace

namespace {

// Where a camera at the origin looking down -Z puts a world point, in logical units of `screen`.
glm::vec2 Projected(const Camera& camera, glm::vec2 screen, glm::vec4 safe, glm::vec3 world) {
    // No view matrix is applied: with the camera at the origin and unrotated, world and view
    // coordinates are the same.
    glm::vec4 clip = camera.ProjectionFor(screen, safe) * glm::vec4(world, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..screen, so 0 lands on the middle: 360 on a screen 720 wide.
    return (ndc + 1.0f) * 0.5f * screen;
}

TEST(RenderCamera, FramesTheReferenceViewInsideTheSafeAreaOfAnyScreen) {
    Testing::TestEngine test;
    auto& camera = test.Engine().Scenes().Persistent().CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 50.0f;
    // At 9:16 the corners of the view, ten metres away.
    const float halfHeight = 10.0f * std::tan(glm::radians(25.0f)), halfWidth = halfHeight * 9.0f / 16.0f;
    // The middles of the view's right and top edges, about 2.62 across and 4.66 up at ten metres.
    const glm::vec3 right{halfWidth, 0, -10}, top{0, halfHeight, -10};
    struct Case {
        const char* name;
        glm::vec2 screen;
        glm::vec4 safe;
        // Follows from the safe area's shape, not the screen's: 720 by 1100 is wider than 9:16, so
        // height is the limit there, while 720 by 1520 is narrower and width is.
        bool keepsWidth;  // the reference's sides reach the safe area's sides (else its top and bottom do)
    } cases[] = {
        {"9:16", {720, 1280}, {0, 0, 720, 1280}, true},
        {"9:21", {720, 1680}, {0, 0, 720, 1680}, true},
        {"3:4", {960, 1280}, {0, 0, 960, 1280}, false},
        {"9:21 with a notch", {720, 1680}, {0, 60, 720, 1520}, true},
        {"9:16 with a notch", {720, 1280}, {0, 40, 720, 1100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The safe area is x, y, width, height. For {0, 60, 720, 1520} the centre is at y = 820,
        // not the screen's 840.
        const glm::vec2 centre{c.safe.x + c.safe.z * 0.5f, c.safe.y + c.safe.w * 0.5f};
        EXPECT_NEAR(Projected(camera, c.screen, c.safe, {0, 0, -10}).x, centre.x, 0.01f) << "the view centred on the safe area";
        EXPECT_NEAR(Projected(camera, c.screen, c.safe, {0, 0, -10}).y, centre.y, 0.01f);
        const glm::vec2 r = Projected(camera, c.screen, c.safe, right), t = Projected(camera, c.screen, c.safe, top);
        // The limiting pair of sides must meet the safe area's edge; the other pair may fall short
        // of it but not pass it.
        if (c.keepsWidth) {
            EXPECT_NEAR(r.x, c.safe.x + c.safe.z, 0.05f) << "the reference's side on the safe area's side";
            EXPECT_LE(t.y, c.safe.y + c.safe.w + 0.05f);
        } else {
            EXPECT_NEAR(t.y, c.safe.y + c.safe.w, 0.05f) << "the reference's top on the safe area's top";
            EXPECT_LE(r.x, c.safe.x + c.safe.z + 0.05f);
        }
        // Square pixels: a metre across is as long as a metre up.
        EXPECT_NEAR(r.x - centre.x, (t.y - centre.y) * halfWidth / halfHeight, 0.05f) << "nothing stretched";
    }
}

}  // namespace
