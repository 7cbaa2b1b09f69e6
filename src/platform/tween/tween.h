#pragma once
// Tweens: values, positions, scales and alphas animated over time with an easing curve; sequences,
// delays and callbacks; kill and complete. Every tween is stepped once a frame by the engine's
// tween runner, in game time or, when asked, in unscaled time.
//
//   Tweens::Move(transform, target, 0.3f)->SetEase(Ease::OutBack)->OnComplete([&] { Landed(); });
//   auto seq = Tweens::Sequence();
//   seq->Append(Tweens::Scale(ball, 1.0f, 0.2f))->AppendInterval(0.1f)->AppendCallback(ready);
//
// Design note. A tween made during frame N takes its first step in frame N+1 with that frame's delta,
// so k frames of dt advance it by exactly k*dt (tests rely on this). A tween linked to a game object
// (the target's object by default) dies with it: it stops applying as soon as the object is marked
// destroyed, and is killed when the object goes. Start values of "to" tweens are read when the tween
// starts (after its delay), so a queued tween continues from wherever the previous one left off.
// Kill(false) stops where it is and runs OnKill only; Complete() or Kill(true) jumps to the end value,
// runs OnComplete, then OnKill.

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"

namespace Platform {

class Engine;

class CanvasGroup;
class Graphic;
class Tween;
class TweenRunner;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease value);
    TweenPtr SetEase(std::function<float(float)> curve);  // an authored curve instead of a named one
    TweenPtr SetDelay(float seconds);
    TweenPtr SetLoops(int count, LoopType type = LoopType::Restart);  // -1 loops for ever
    TweenPtr SetUnscaled(bool value = true);                          // real time, ignoring the time scale
    TweenPtr SetLink(GameObject& owner);
    TweenPtr OnStart(std::function<void()> callback);
    TweenPtr OnUpdate(std::function<void()> callback);
    TweenPtr OnComplete(std::function<void()> callback);
    TweenPtr OnKill(std::function<void()> callback);  // on any end: completion or kill

    void Kill(bool complete = false);
    void Complete();
    // Plays the tween again from its start (delay included) from the next frame, as if just made, so
    // an animation repeated all game long reuses one tween. A running one is killed first. Its ease,
    // delay, loops, setter and link stay; its callbacks went with its last end and are given anew.
    TweenPtr Restart();
    void Pause() { paused = true; }
    void Play() { paused = false; }

    bool IsActive() const { return !ended; }  // neither completed nor killed
    bool IsComplete() const { return completed; }
    bool IsPlaying() const { return !ended && !paused; }
    bool IsUnscaled() const { return unscaled; }
    float Delay() const { return delay; }
    float Duration() const { return duration; }  // of one loop, once known (speed-based tweens: at start)
    float Elapsed() const { return elapsed; }    // delay included
    GameObject* Owner() const { return owner; }

    // Moves the tween on by `dt` seconds. Returns the time left over when it ended within this step,
    // or a negative value while it still runs. Called by the runner and by sequences.
    float Advance(float dt);

protected:
    explicit Tween(float duration) : duration(duration) {}

    virtual void Begin() {}                  // once, when the delay has passed: capture start values
    virtual void Apply(float easedT) = 0;    // write the value at eased progress
    virtual float Run(float position);       // advance to `position` seconds past the delay; see Advance
    virtual void JumpToEnd();
    virtual void Rewind() {}                 // a restart loop of a sequence
    virtual void EndChildren() {}            // a sequence's own tweens end with it

    float EasedAt(float t) const { return curve ? curve(t) : Evaluate(ease, t); }
    void End(bool complete);

    float duration;

private:
    friend class Sequence;
    friend class TweenLink;
    friend class TweenRunner;
    void EnsureBegun();

    Ease ease = DefaultEase;
    std::function<float(float)> curve;
    float delay = 0.0f;
    float elapsed = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool begun = false;
    bool ended = false;
    bool completed = false;
    bool inSequence = false;
    bool queued = false;  // in its runner's list
    long createdFrame = 0;
    TweenRunner* runner = nullptr;  // the one it was started on
    GameObject* owner = nullptr;  // valid while linked: the link clears it when the object goes
    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

namespace Detail {
template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
template <class T>
float TweenDistance(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>) return static_cast<float>(b > a ? b - a : a - b);
    else return glm::length(b - a);
}
inline float TweenDistance(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}
}  // namespace Detail

// A value of type T driven from a start value (given, or read at start) to an end value.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration)
        : Tween(duration), getter(std::move(getter)), setter(std::move(setter)), to(to) {}

    // Start from `value` instead of the current one.
    std::shared_ptr<ValueTween> From(T value) {
        from = value;
        hasFrom = true;
        return std::static_pointer_cast<ValueTween>(shared_from_this());
    }
    // Treat the duration given at creation as a speed in units (degrees for rotations) per second.
    std::shared_ptr<ValueTween> SetSpeedBased() {
        speedBased = true;
        speed = duration;
        return std::static_pointer_cast<ValueTween>(shared_from_this());
    }
    // A new end value, for the next start (see Restart).
    std::shared_ptr<ValueTween> SetEndValue(T value) {
        to = value;
        return std::static_pointer_cast<ValueTween>(shared_from_this());
    }
    const T& StartValue() const { return from; }
    const T& EndValue() const { return to; }

protected:
    void Begin() override {
        if (!hasFrom) from = getter ? getter() : T{};
        // Each start measures its own distance: a restarted tween may go elsewhere.
        if (speedBased) duration = speed > 0.0f ? Detail::TweenDistance(from, to) / speed : 0.0f;
    }
    void Apply(float easedT) override { setter(Detail::TweenLerp(from, to, easedT)); }

private:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T from{};
    T to;
    bool hasFrom = false;
    bool speedBased = false;
    float speed = 0.0f;
};

// Tweens played one after another; Join runs a tween alongside the one appended before it.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0.0f) {}

    SequencePtr Append(TweenPtr tween);
    SequencePtr Join(TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> callback);

protected:
    void Apply(float) override {}
    float Run(float position) override;
    void JumpToEnd() override;
    void Rewind() override;
    void EndChildren() override;

private:
    void Adopt(const TweenPtr& tween);
    std::vector<std::vector<TweenPtr>> groups;
    size_t current = 0;
    float consumed = 0.0f;  // position at which the current group began
    float loopStart = 0.0f;
    int loopsDone = 0;
};

// The frame loop's side: one runner per engine, on a hidden object of the persistent scene.
class TweenRunner final : public Component {
public:
    ~TweenRunner() override;
    static TweenRunner& Current();          // the current engine's, created on first use
    static TweenRunner& Of(Engine& engine);  // `engine`'s, created on first use
    void Add(TweenPtr tween);
    void KillAll(bool complete);
    size_t ActiveCount() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class Tween;
    void Queue(const TweenPtr& tween);  // on the list once, however often restarted
    void Drop();                        // lets go of the ended and the adopted
    std::vector<TweenPtr> tweens;
};

// The component a linked tween puts on its owner, so the owner's destruction kills it.
class TweenLink final : public Component {
public:
    ~TweenLink() override;
    void Track(const TweenPtr& tween);
    int KillAll(bool complete);

protected:
    void OnDestroy() override;

private:
    std::vector<std::weak_ptr<Tween>> tweens;
};

// The factories of one engine's tweens, for code that is given them instead of reaching for them:
// bound in every container; each tween starts playing on the next frame.
class TweenFactory {
public:
    explicit TweenFactory(Engine& engine) : engine(engine) {}

    template <class T>
    std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration) {
        return Started(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration));
    }
    std::shared_ptr<ValueTween<float>> Value(float from, float to, float duration, std::function<void(float)> setter);

    std::shared_ptr<ValueTween<glm::vec3>> Move(Transform& target, glm::vec3 to, float duration);  // world
    std::shared_ptr<ValueTween<glm::vec3>> LocalMove(Transform& target, glm::vec3 to, float duration);
    std::shared_ptr<ValueTween<glm::vec3>> MoveAtSpeed(Transform& target, glm::vec3 to, float unitsPerSecond);  // world
    std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& target, glm::vec3 to, float duration);
    std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& target, float to, float duration);
    std::shared_ptr<ValueTween<glm::quat>> LocalRotate(Transform& target, glm::quat to, float duration);
    // An alpha owned by something on `owner` (a canvas group, a graphic's colour).
    std::shared_ptr<ValueTween<float>> Fade(float& alpha, GameObject& owner, float to, float duration);
    std::shared_ptr<ValueTween<float>> Fade(CanvasGroup& group, float to, float duration);
    std::shared_ptr<ValueTween<float>> Fade(Graphic& graphic, float to, float duration);  // colour alpha
    std::shared_ptr<ValueTween<glm::vec4>> Color(Graphic& graphic, glm::vec4 to, float duration);

    SequencePtr Sequence();
    TweenPtr DelayedCall(float seconds, std::function<void()> callback);

    int Kill(GameObject& owner, bool complete = false);  // the tweens linked to `owner`
    void KillAll(bool complete = false);
    size_t ActiveCount() const;

private:
    template <class T>
    std::shared_ptr<T> Started(std::shared_ptr<T> tween) {
        TweenRunner::Of(engine).Add(tween);
        return tween;
    }

    Engine& engine;
};

// The same factories for the current engine, for the platform's own use: code above the platform is
// given a TweenFactory (scripts/check-layers). Each tween starts playing on the next frame.
class Tweens {
public:
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T to,
                                             float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
        TweenRunner::Current().Add(tween);
        return tween;
    }
    static std::shared_ptr<ValueTween<float>> Value(float from, float to, float duration, std::function<void(float)> setter);

    static std::shared_ptr<ValueTween<glm::vec3>> Move(Transform& target, glm::vec3 to, float duration);  // world
    static std::shared_ptr<ValueTween<glm::vec3>> LocalMove(Transform& target, glm::vec3 to, float duration);
    static std::shared_ptr<ValueTween<glm::vec3>> MoveAtSpeed(Transform& target, glm::vec3 to, float unitsPerSecond);
    static std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& target, glm::vec3 to, float duration);
    static std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& target, float to, float duration);
    static std::shared_ptr<ValueTween<glm::quat>> LocalRotate(Transform& target, glm::quat to, float duration);
    // An alpha owned by something on `owner` (a canvas group, a graphic's colour).
    static std::shared_ptr<ValueTween<float>> Fade(float& alpha, GameObject& owner, float to, float duration);
    static std::shared_ptr<ValueTween<float>> Fade(CanvasGroup& group, float to, float duration);
    static std::shared_ptr<ValueTween<float>> Fade(Graphic& graphic, float to, float duration);  // colour alpha
    static std::shared_ptr<ValueTween<glm::vec4>> Color(Graphic& graphic, glm::vec4 to, float duration);

    static SequencePtr Sequence();
    static TweenPtr DelayedCall(float seconds, std::function<void()> callback);

    static int Kill(GameObject& owner, bool complete = false);  // the tweens linked to `owner`
    static void KillAll(bool complete = false);
    static size_t ActiveCount();
};

}  // namespace Platform
