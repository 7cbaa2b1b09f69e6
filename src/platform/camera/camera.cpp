/*
 * Moves the rendering camera to whichever virtual camera currently wins. Virtual cameras enter a
 * shared list when enabled, and brains enter another in Awake. In LateUpdate a brain picks from
 * the first list, asks the winner for its view and writes the result, blended if the winner
 * changed, to its own object. A virtual camera being disabled uses the brain list to clear
 * pointers to itself, so no brain keeps a dangling one. The lists and the activation counter are
 * globals without a lock, so this code belongs on one thread.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/render/components.h"

namespace Platform {
namespace {

long activationCounter = 0;
std::vector<CameraBrain*> brains;            // every brain alive, so cameras going away can tell them
std::vector<VirtualCamera*> enabledCameras;  // the brains pick from these, not from a scene walk

// Sums the sines at time `t`: a 0.3 Hz wave under a frequency gain of 2 runs at 0.6 Hz.
float Wave(const std::vector<NoiseProfile::Wave>& waves, double t, float frequencyGain, float phase) {
    float sum = 0.0f;
    for (size_t i = 0; i < waves.size(); ++i) {
        // Incommensurate phase offsets per wave and axis keep the motion from looking periodic.
        double angle = 2.0 * std::numbers::pi * double(waves[i].frequency * frequencyGain) * t + phase * (1.0f + 0.618f * float(i));
        sum += waves[i].amplitude * float(std::sin(angle));
    }
    return sum;
}

}  // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t), a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

std::shared_ptr<NoiseProfile> NoiseProfile::Handheld() {
    return std::make_shared<NoiseProfile>(NoiseProfile{{{0.3f, 0.02f}, {0.8f, 0.01f}}, {{0.4f, 0.3f}, {1.1f, 0.15f}}});
}

std::shared_ptr<NoiseProfile> NoiseProfile::Shake() {
    return std::make_shared<NoiseProfile>(NoiseProfile{{{7.0f, 0.05f}, {13.0f, 0.03f}}, {{9.0f, 0.8f}, {17.0f, 0.4f}}});
}

// ---- VirtualCamera -------------------------------------------------------------------------------

void VirtualCamera::OnEnable() {
    // A fresh stamp on each enable, so switching a camera off and on again makes it the newest in
    // a tie.
    activation = ++activationCounter;
    enabledCameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(enabledCameras, this);
    // With `live` cleared, the brain's next Refresh sees a change and moves on from its last
    // output, which it stores by value.
    for (auto* brain : brains)
        if (brain->live == this) brain->live = nullptr;
}

// Repeating the cleanup after an earlier OnDisable is harmless: erasing an absent entry does
// nothing.
void VirtualCamera::OnDestroy() { OnDisable(); }

bool VirtualCamera::IsLive() const {
    return std::any_of(brains.begin(), brains.end(), [&](CameraBrain* b) { return b->live == this; });
}

CameraState VirtualCamera::State() const {
    CameraState s;
    const Transform& own = GetTransform();
    s.position = follow ? follow->Position() + followOffset : own.Position();
    s.rotation = own.Rotation();
    if (lookAt) {
        glm::vec3 dir = lookAt->Position() - s.position;
        // A target within 0.1 mm (squared, 1e-8) gives no usable direction, and normalizing zero
        // would yield NaN; the camera keeps its own rotation.
        if (glm::dot(dir, dir) > 1e-8f) {
            // Within about 2.6 degrees of vertical the Y axis is almost parallel to the view and
            // cannot serve as up, so Z does.
            glm::vec3 up = std::abs(glm::normalize(dir).y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            s.rotation = glm::quatLookAt(glm::normalize(dir), up);
        }
    }
    s.fieldOfView = fieldOfView;
    if (auto* noise = Owner().GetComponent<CameraNoise>(); noise && noise->Enabled() && Engine::HasCurrent()) {
        double t = Engine::Current().GetTime().time;
        // The offset is turned into the camera's axes, using the rotation before its own noise.
        // That noise multiplies on the right, so it also wobbles about the camera's axes.
        s.position += s.rotation * noise->PositionOffset(t);
        s.rotation = s.rotation * noise->RotationOffset(t);
    }
    return s;
}

// ---- CameraNoise ---------------------------------------------------------------------------------

glm::vec3 CameraNoise::PositionOffset(double t) const {
    if (!profile || amplitudeGain == 0.0f) return glm::vec3(0.0f);
    // The three phases make the axes move differently although they share the same waves.
    return amplitudeGain * glm::vec3(Wave(profile->position, t, frequencyGain, 0.0f), Wave(profile->position, t, frequencyGain, 2.1f),
                                     Wave(profile->position, t, frequencyGain, 4.3f));
}

glm::quat CameraNoise::RotationOffset(double t) const {
    if (!profile || amplitudeGain == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 degrees = amplitudeGain * glm::vec3(Wave(profile->rotation, t, frequencyGain, 1.3f), Wave(profile->rotation, t, frequencyGain, 3.7f),
                                                  Wave(profile->rotation, t, frequencyGain, 5.9f));
    return glm::quat(glm::radians(degrees));
}

// ---- CameraBrain ---------------------------------------------------------------------------------

void CameraBrain::Awake() { brains.push_back(this); }

void CameraBrain::OnDestroy() { std::erase(brains, this); }

void CameraBrain::LateUpdate() { Refresh(Engine::HasCurrent() ? Engine::Current().GetTime().deltaTime : 0.0f); }

CameraBrain* CameraBrain::Current() {
    if (auto* camera = Camera::Main())
        if (auto* brain = camera->Owner().GetComponent<CameraBrain>()) return brain;
    return brains.empty() ? nullptr : brains.front();
}

float CameraBrain::BlendProgress() const {
    if (!blending || blend.time <= 0.0f) return 1.0f;
    return std::clamp(blendElapsed / blend.time, 0.0f, 1.0f);
}

VirtualCamera* CameraBrain::Pick() const {
    VirtualCamera* best = nullptr;
    for (auto* cam : enabledCameras) {
        // Priority decides first, then the stamp: of two cameras at priority 10 with stamps 3 and
        // 5, the second wins.
        if (!best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->ActivationStamp() > best->ActivationStamp()))
            best = cam;
    }
    return best;
}

void CameraBrain::Refresh(float dt) {
    VirtualCamera* pick = Pick();
    if (pick != live) {
        // The first view and a zero blend time cut instead. When no camera is left, the output
        // stays where it was, and the next camera blends from there.
        if (pick && hasOutput && defaultBlend.time > 0.0f) {
            // From wherever the camera is now, so a blend that interrupts a blend stays smooth.
            from = output;
            blend = defaultBlend;
            blendElapsed = 0.0f;
            blending = true;
        } else {
            blending = false;
        }
        live = pick;
    }
    if (!live) return;
    // Read again on each call, so a blend homes in on a virtual camera that is itself moving.
    CameraState target = live->State();
    if (blending) {
        // Half a second into a 2 second blend the progress is 0.25 before easing; a negative delta
        // counts as 0.
        blendElapsed += std::max(0.0f, dt);
        float t = BlendProgress();
        if (t >= 1.0f) {
            blending = false;
            output = target;
        } else {
            output = CameraState::Lerp(from, target, Evaluate(blend.ease, t));
        }
    } else {
        output = target;
    }
    hasOutput = true;
    Apply(output);
}

void CameraBrain::Apply(const CameraState& state) {
    auto& t = GetTransform();
    t.SetPosition(state.position);
    t.SetRotation(state.rotation);
    if (auto* camera = Owner().GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

Camera* MainCamera::Get() const { return Camera::Main(); }

CameraBrain* MainCamera::Brain() const { return CameraBrain::Current(); }

}  // namespace Platform
