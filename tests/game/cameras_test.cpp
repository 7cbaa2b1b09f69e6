// Switching between the game's virtual cameras and shaking them.

#include <gtest/gtest.h>

#include "game/cameras/cameras.h"
#include "platform/render.h"
#include "support/harness.h"
#include "tools/tools.h"

namespace {

using namespace Orvane::Splotter;

// Builds a main camera whose brain blends linearly over 0.1 s, and a rig with one virtual camera
// each for Home, Game and End. The default step is a sixtieth of a second, so the frame counts in
// the tests convert to seconds: 6 frames are 0.1 s.
class CamerasTest : public ::testing::Test {
protected:
    CamerasTest() {
        auto& scene = engine.Engine().Scenes().Persistent();
        auto& main = scene.CreateObject("MainCamera");
        main.AddComponent<Platform::Camera>();
        main.AddComponent<Platform::CameraBrain>().defaultBlend = {0.1f, Platform::Ease::Linear};
        auto& rig = scene.CreateObject("CameraRig");
        // This order is also the order of controller->cameras, which Active() reports: {false,
        // true, false} means that Game alone is on.
        for (auto type : {CameraType::Home, CameraType::Game, CameraType::End}) {
            auto& object = rig.CreateChild("Camera" + std::to_string(static_cast<int>(type)));
            object.AddComponent<Platform::VirtualCamera>();
            // Zero is the rest value that a finished or cut-off shake must return to.
            object.AddComponent<Platform::CameraNoise>().amplitudeGain = 0.0f;
            auto& camera = object.AddComponent<VirtualCamera>();
            camera.type = type;
            camera.Inject(engine.Engine().GetTime());
        }
        controller = &rig.AddComponent<GameCamerasController>();
        controller->Inject(mainCamera, frames);
        // The type and timings stay at their defaults: the tests find this shake as Light, with
        // 0.15 s up, 0.15 s down and 0.5 s of hold.
        CameraShake light;
        light.noise = std::make_shared<CameraNoise>();
        light.noise->amplitudeGain = 2.0f;
        light.noise->frequencyGain = 1.0f;
        light.noise->shakeNoise = Platform::NoiseProfile::Shake();
        // The controller gets a copy of the shake, but the noise settings are held by shared
        // pointer.
        controller->shakes = {light};
        engine.Step();
    }

    VirtualCamera& Camera(CameraType type) { return controller->GetCamera(type); }
    std::vector<bool> Active() {
        std::vector<bool> active;
        for (auto* camera : controller->cameras) active.push_back(camera->IsActive());
        return active;
    }

    // The engine is declared first because the frame clock is constructed from it.
    Testing::TestEngine engine;
    Platform::AsyncClock frames{engine.Engine()};
    Platform::MainCamera mainCamera;
    GameCamerasController* controller = nullptr;
};

TEST_F(CamerasTest, SwitchingLeavesOnlyTheChosenTypeActiveAndActsOnlyOnChanges) {
    ASSERT_EQ(controller->cameras.size(), 3u);
    controller->SwitchCameraTo(CameraType::Game);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(controller->CurrentCamera(), &Camera(CameraType::Game));
    // Enabling the camera again would change its stamp, so an equal stamp shows that the repeated
    // call did nothing.
    long stamp = Camera(CameraType::Game).Cm().ActivationStamp();
    controller->SwitchCameraTo(CameraType::Game);  // already current: nothing re-enabled
    EXPECT_EQ(Camera(CameraType::Game).Cm().ActivationStamp(), stamp);

    // No camera of that type: every camera goes dark and the current one stays what it was.
    controller->SwitchCameraTo(CameraType::None);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(controller->CurrentCameraType(), CameraType::None);
    EXPECT_EQ(controller->CurrentCamera(), &Camera(CameraType::Game));
    // Asking for a camera of a type the rig lacks throws, whereas switching to that type does not.
    EXPECT_THROW(controller->GetCamera(CameraType::None), std::invalid_argument);
}

// Frames add up through the test: 6, 9, 19, 25, 45 and 51 after the shake starts. It lasts 0.3 s
// of transition plus 0.5 s of hold, 48 frames, so it is still on at 45 and over at 51.
TEST_F(CamerasTest, AShakeRaisesAndLowersTheNoiseOverItsTransitionThenHoldsForItsDuration) {
    controller->SwitchCameraTo(CameraType::Game);
    auto& game = Camera(CameraType::Game);
    auto& noise = *game.Noise();
    controller->ShakeCamera(CameraShakeType::Heavy);  // no such shake: nothing
    EXPECT_FALSE(game.IsShaking());

    controller->ShakeCamera(CameraShakeType::Light);
    EXPECT_TRUE(game.IsShaking());
    EXPECT_FALSE(Camera(CameraType::Home).IsShaking());  // inactive cameras are left alone
    EXPECT_EQ(noise.profile, controller->shakes[0].noise->shakeNoise);
    engine.Step(6);  // 0.1 s of the 0.15 s rise
    EXPECT_GT(noise.amplitudeGain, 1.0f);
    EXPECT_LT(noise.amplitudeGain, 2.0f);
    engine.Step(3);  // 0.15 s: at the top
    EXPECT_NEAR(noise.amplitudeGain, 2.0f, 0.15f);
    engine.Step(10);  // past 0.3 s: back to rest, still counted as shaking
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(noise.frequencyGain, 0.0f);
    EXPECT_TRUE(game.IsShaking());
    // A much stronger gain makes an accepted second shake visible: six frames later the amplitude
    // would be well above zero. It would also run for 48 frames from frame 19, so the end seen at
    // frame 51 shows that the ignored call did not extend the first one.
    controller->shakes[0].noise->amplitudeGain = 5.0f;
    controller->ShakeCamera(CameraShakeType::Light);  // ignored while shaking
    engine.Step(6);
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 0.0f);
    engine.Step(20);  // 0.75 s: within 0.3 + 0.5 s
    EXPECT_TRUE(game.IsShaking());
    engine.Step(6);  // 0.85 s
    EXPECT_FALSE(game.IsShaking());
}

TEST_F(CamerasTest, SwitchingAwayEndsAShakeAtOnceWithTheGainsAtRest) {
    controller->SwitchCameraTo(CameraType::Game);
    controller->ShakeCamera(CameraShakeType::Light);
    engine.Step(6);
    auto& game = Camera(CameraType::Game);
    // Guards the test: the shake must be part way up, or a gain of zero after the switch would
    // prove nothing.
    ASSERT_GT(game.Noise()->amplitudeGain, 0.0f);
    controller->SwitchCameraTo(CameraType::End);
    // No frame is stepped after the switch, so the shake has to end inside SwitchCameraTo itself.
    EXPECT_FALSE(game.IsShaking());
    EXPECT_FLOAT_EQ(game.Noise()->amplitudeGain, 0.0f);
}

TEST_F(CamerasTest, AfterBlendWaitsTwoFramesAndTheBlend) {
    controller->SwitchCameraTo(CameraType::Home);
    // Half a second, well past the 0.1 s blend, so that only the blend from Home to End is being
    // waited for below.
    engine.Step(30);
    controller->SwitchCameraTo(CameraType::End);
    auto ended = controller->BlendEnded();
    engine.Step(2);
    EXPECT_FALSE(ended.IsDone());  // the 0.1 s blend is still running
    // Two frames of waiting and about six of blending make eight; the twelve stepped by now leave
    // some to spare.
    engine.Step(10);
    EXPECT_TRUE(ended.IsDone());
}

}  // namespace

namespace {

TEST_F(CamerasTest, SwitchCommandsClearTheOldTargetsAndWaitForTheControllerToRegister) {
    // Starts empty, so the first command has no controller to act on until the fixture's is
    // registered.
    Orvane::Provider<GameCamerasController> cameras;
    SwitchToHomeCamera early(cameras);
    auto waiting = static_cast<Corvid::ICommand&>(early).Run();
    EXPECT_FALSE(waiting.IsDone()) << "no rig yet: the switch holds";
    cameras.Registry(*controller);
    // Done without a frame stepped: registering the controller resumes the waiting command and
    // performs the switch on the spot.
    EXPECT_TRUE(waiting.IsDone());
    EXPECT_EQ(controller->CurrentCameraType(), CameraType::Home);

    auto& home = Camera(CameraType::Home);
    // Gives the Home camera a target, so that its clearing by the next command can be seen.
    home.LookAt(&controller->GetTransform());
    SwitchToGameCamera toGame(cameras);
    EXPECT_TRUE(static_cast<Corvid::ICommand&>(toGame).Run().IsDone());
    EXPECT_EQ(home.Cm().lookAt, nullptr);
    EXPECT_EQ(home.Cm().follow, nullptr);
    EXPECT_EQ(controller->CurrentCameraType(), CameraType::Game);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
}

}  // namespace
