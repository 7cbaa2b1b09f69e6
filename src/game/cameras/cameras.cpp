/*
 * Switches between virtual cameras by turning their objects on and off, and shakes the active ones
 * by changing the gains on their noise component frame by frame. SwitchCameraTo goes through each
 * camera's SetActive, which also cancels a shake still running on a camera that changes state.
 * ShakeCamera finds a shake by its type and passes it to SetShake, which only records a routine;
 * Update then moves the gains. The readers at the end fill in the noise parts of the shake
 * settings from JSON.
 */
#include "game/cameras/cameras.h"

#include <algorithm>
#include <stdexcept>

#include "game/settings/asset_json.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

// A missing platform camera is an error here, while a missing noise component is tolerated: such a
// camera simply does not shake.
Platform::VirtualCamera& VirtualCamera::Cm() {
    auto* cm = Owner().GetComponent<Platform::VirtualCamera>();
    if (!cm) throw std::logic_error("Camera " + Owner().Name() + " has no platform virtual camera");
    return *cm;
}

void VirtualCamera::SetActive(bool isActive) {
    if (isActive != IsActive()) SetActiveInternal(isActive);
}

void VirtualCamera::SetActiveInternal(bool isActive) {
    Owner().SetActive(isActive);
    if (routine) {
        // Stopped here as well because SetShake returns before its own StopRoutine when the noise
        // component is missing.
        StopRoutine();
        SetShake(nullptr);
    }
}

void VirtualCamera::SetShake(const CameraShake* shake) {
    auto* noise = Noise();
    if (!noise) {
        isShaking = false;
        return;
    }
    // A shake without noise settings counts as none, so it also stops the running one.
    if (!shake || !shake->noise) {
        StopRoutine();
        isShaking = false;
        noise->amplitudeGain = 0.0f;
        noise->frequencyGain = 0.0f;
        return;
    }
    StopRoutine();
    ShakeRoutine r;
    r.half = shake->transitionTime * 0.5f;
    r.hold = shake->duration;
    r.targetAmplitude = shake->noise->amplitudeGain;
    r.targetFrequency = shake->noise->frequencyGain;
    // The raise starts from the gains of the moment, so replacing a running shake does not make
    // them jump; only the profile changes at once.
    r.fromAmplitude = noise->amplitudeGain;
    r.fromFrequency = noise->frequencyGain;
    noise->profile = shake->noise->shakeNoise;
    routine = r;
    isShaking = true;
}

void VirtualCamera::LookAt(Platform::Transform* target) {
    auto& cm = Cm();
    cm.lookAt = target;
    cm.follow = target;
}

void VirtualCamera::Update() {
    if (!routine) return;
    auto* noise = Noise();
    if (!noise) {
        StopRoutine();
        isShaking = false;
        return;
    }
    auto& r = *routine;
    r.elapsed += time->deltaTime;
    auto blend = [](float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); };
    if (r.phase < 2) {
        // With a zero transition the division is skipped and each of the two phases ends in a
        // single update.
        float t = r.half > 0.0f ? r.elapsed / r.half : 1.0f;
        if (r.phase == 0) {
            noise->amplitudeGain = blend(r.fromAmplitude, r.targetAmplitude, t);
            noise->frequencyGain = blend(r.fromFrequency, r.targetFrequency, t);
        } else {
            noise->amplitudeGain = blend(r.fromAmplitude, 0.0f, t);
            noise->frequencyGain = blend(r.fromFrequency, 0.0f, t);
        }
        if (t >= 1.0f) {
            // The time beyond the phase counts towards the next one: with a half of 0.15 s, an
            // elapsed 0.16 s leaves 0.01 s for the lowering.
            r.elapsed -= r.half;
            r.fromAmplitude = noise->amplitudeGain;
            r.fromFrequency = noise->frequencyGain;
            ++r.phase;
        }
        if (r.phase < 2) return;
    }
    // The gains are already 0 here, but isShaking stays true, so ShakeCamera passes this camera
    // over until the hold ends. With a transition of 0.3 s and a duration of 0.5 s that is about
    // 0.8 s from the start.
    if (r.elapsed >= r.hold) {
        StopRoutine();
        isShaking = false;
    }
}

void GameCamerasController::Awake() {
    if (cameras.empty()) cameras = Owner().GetComponentsInChildren<VirtualCamera>(true);
}

void GameCamerasController::SwitchCameraTo(CameraType type) {
    for (auto* camera : cameras) {
        if (camera->type == type) currentCamera = camera;
        camera->SetActive(camera->type == type);
    }
    currentCameraType = type;
}

VirtualCamera& GameCamerasController::GetCamera(CameraType type) const {
    for (auto* camera : cameras)
        if (camera->type == type) return *camera;
    throw std::invalid_argument("No camera of type " + nlohmann::json(type).get<std::string>());
}

Platform::Task<> GameCamerasController::BlendEnded() {
    auto alive = lifetime.Guard();
    co_await frames->NextFrame();
    co_await frames->NextFrame();
    // The controller may be destroyed during the wait, so the guard is tested before mainCamera is
    // read again.
    while (alive.Alive()) {
        auto* brain = mainCamera->Brain();
        if (!brain || !brain->IsBlending()) co_return;
        co_await frames->NextFrame();
    }
}

// A type with no entry in shakes does nothing. A camera still shaking is skipped, so a heavy shake
// asked for during a light one is dropped, not queued.
void GameCamerasController::ShakeCamera(CameraShakeType shakeType) {
    auto shake = std::find_if(shakes.begin(), shakes.end(), [&](const CameraShake& s) { return s.type == shakeType; });
    if (shake == shakes.end()) return;
    for (auto* camera : cameras)
        if (camera->IsActive() && !camera->IsShaking()) camera->SetShake(&*shake);
}

namespace {

// A string picks a built-in profile and an unknown name throws. Otherwise each wave is a pair,
// frequency first: [2, 0.5] is 2 Hz at amplitude 0.5. An absent list stays empty, and a pair that
// is too short throws.
std::shared_ptr<Platform::NoiseProfile> ToNoiseProfile(const nlohmann::json& j) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        if (name == "Handheld") return Platform::NoiseProfile::Handheld();
        if (name == "Shake") return Platform::NoiseProfile::Shake();
        throw std::invalid_argument("Unknown noise profile " + name);
    }
    auto profile = std::make_shared<Platform::NoiseProfile>();
    auto waves = [&](const char* name, std::vector<Platform::NoiseProfile::Wave>& out) {
        if (const auto* list = AssetJson::PresentMember(j, name))
            for (auto& wave : *list) out.push_back({wave.at(0).get<float>(), wave.at(1).get<float>()});
    };
    waves("position", profile->position);
    waves("rotation", profile->rotation);
    return profile;
}

}  // namespace

void ReadNoiseProfile(const nlohmann::json& j, CameraNoise& noise) {
    if (const auto* profile = AssetJson::PresentMember(j, "shakeNoise")) noise.shakeNoise = ToNoiseProfile(*profile);
}

// Without a "noise" member the pointer is left as it was, null for a new shake, which SetShake
// treats as a request to stop.
void ReadShakeNoise(const nlohmann::json& j, CameraShake& shake) {
    if (const auto* noise = AssetJson::PresentMember(j, "noise")) {
        shake.noise = std::make_shared<CameraNoise>();
        noise->get_to(*shake.noise);
    }
}

}  // namespace Orvane::Splotter
