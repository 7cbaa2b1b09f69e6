#pragma once
// Virtual cameras: many authored viewpoints, one rendering camera. The brain on the rendering
// camera's object picks the live virtual camera (highest priority among active ones; the most
// recently activated wins a tie) and, when that changes, blends from where the camera was to the
// new viewpoint over the blend time with an ease. Noise adds a shake to a virtual camera's view.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"

namespace Platform {

class Camera;

// Where a camera looks from and how wide.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// A noise profile: sums of sine waves per axis; amplitudes in metres (position) and degrees (rotation).
struct NoiseProfile {
    struct Wave {
        float frequency;  // Hz
        float amplitude;
    };
    std::vector<Wave> position;
    std::vector<Wave> rotation;

    // A gentle hand-held wobble.
    static std::shared_ptr<NoiseProfile> Handheld();
    // A short, strong shake.
    static std::shared_ptr<NoiseProfile> Shake();
};

class VirtualCamera final : public Component {
public:
    int priority = 10;
    float fieldOfView = 60.0f;
    // Targets: with follow, the camera sits at follow's position plus followOffset; with lookAt it
    // turns to face lookAt. A target must be cleared before its object is destroyed.
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    glm::vec3 followOffset{0.0f, 0.0f, 10.0f};

    bool IsLive() const;  // the brain's current camera
    CameraState State() const;  // noise included
    long ActivationStamp() const { return activation; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    long activation = 0;
};

// Perlin-like wobble of the virtual camera on the same object, scaled by the two gains.
class CameraNoise final : public Component {
public:
    std::shared_ptr<NoiseProfile> profile;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;

    // Offsets at time `t` (seconds).
    glm::vec3 PositionOffset(double t) const;
    glm::quat RotationOffset(double t) const;
};

struct CameraBlendDefinition {
    float time = 2.0f;  // seconds; 0 cuts
    Ease ease = Ease::InOutCubic;
};

// On the rendering camera's object: moves it to the live virtual camera every LateUpdate.
class CameraBrain final : public Component {
public:
    CameraBlendDefinition defaultBlend;

    VirtualCamera* ActiveVirtualCamera() const { return live; }
    bool IsBlending() const { return blending; }
    float BlendProgress() const;  // 0..1 of the current blend, 1 when none
    // The brain of the running engine's scenes, if any (the one on the drawing camera first).
    static CameraBrain* Current();

    // Picks the live camera and moves the rendering camera; LateUpdate calls it with the game delta.
    void Refresh(float dt);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class VirtualCamera;
    VirtualCamera* Pick() const;
    void Apply(const CameraState& state);

    VirtualCamera* live = nullptr;
    bool blending = false;
    float blendElapsed = 0.0f;
    CameraBlendDefinition blend;
    bool hasOutput = false;  // false until the first camera was applied: that one cuts
    CameraState from;
    CameraState output;
};

// The drawing camera and its brain, for code that is given them: bound in every container.
class MainCamera {
public:
    virtual ~MainCamera() = default;
    Camera* Get() const;
    CameraBrain* Brain() const;
};

}  // namespace Platform
