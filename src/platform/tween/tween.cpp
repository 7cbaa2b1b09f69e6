/*
 * Runs tweens frame by frame and ends them, with sequences, object links and the factories on top.
 * TweenRunner::Update calls Advance on each listed tween; Advance works through the delay, then
 * Run turns the time into progress for Apply, and End closes the tween and fires its callbacks. A
 * Sequence is itself a tween whose Run steps its children through the same Advance, passing
 * leftover time from one group to the next. Negative results from Run mean "still going", others
 * are the seconds left over. The factories queue a new tween on the engine's runner, and those
 * that animate an object also link the tween to it.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/canvas/canvas.h"
#include "platform/engine/engine.h"

namespace Platform {
namespace {

// Waits, and optionally calls back at its end: intervals and callbacks of sequences, delayed calls.
class IntervalTween final : public Tween {
public:
    // Inherits Tween::Run for its timing and applies nothing. With 0 seconds it finishes on its
    // first step and hands the whole step back.
    explicit IntervalTween(float seconds) : Tween(seconds) {}

protected:
    void Apply(float) override {}
};

// The cached runner and the engine it was made for. TweenRunner::Of reuses the runner only when
// both match; the runner clears the pointer itself as it goes.
TweenRunner* runnerInstance = nullptr;
Engine* runnerEngine = nullptr;

}  // namespace

// ---- Tween -------------------------------------------------------------------------------------

TweenPtr Tween::SetEase(Ease value) {
    ease = value;
    // EasedAt prefers a custom curve over the named ease, so a leftover curve would hide the new
    // value.
    curve = nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetEase(std::function<float(float)> value) {
    curve = std::move(value);
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    // A negative delay counts as none.
    delay = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
    // Keeps loops at -1 (for ever) or at least 1: -5 is stored as -1, and 0 plays once.
    loops = count < 0 ? -1 : std::max(1, count);
    loopType = type;
    return shared_from_this();
}

TweenPtr Tween::SetUnscaled(bool value) {
    unscaled = value;
    return shared_from_this();
}

TweenPtr Tween::SetLink(GameObject& target) {
    auto self = shared_from_this();
    // Relinking to the same object would only repeat the entry. On a change of owner the old link
    // keeps its weak entry, but it compares owners before touching a tween, so the new owner
    // decides from here on.
    if (owner == &target) return self;
    owner = &target;
    auto* link = target.GetComponent<TweenLink>();
    if (!link) link = &target.AddComponent<TweenLink>();
    link->Track(self);
    return self;
}

TweenPtr Tween::OnStart(std::function<void()> callback) {
    onStart = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
    onUpdate = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> callback) {
    onKill = std::move(callback);
    return shared_from_this();
}

void Tween::Kill(bool complete) {
    if (complete) Complete();
    else End(false);
}

void Tween::Complete() {
    if (ended) return;
    // The callbacks run below may release the last handle to this tween.
    auto keepAlive = shared_from_this();
    JumpToEnd();
    End(true);
}

TweenPtr Tween::Restart() {
    auto self = shared_from_this();
    if (inSequence) throw std::logic_error("A tween in a sequence is played by its sequence, not restarted");
    if (!runner) throw std::logic_error("A tween never started cannot be restarted");
    // Runs OnKill if the tween was still going and does nothing if it had ended. It must come
    // before the resets below, since it sets the flags they clear.
    End(false);
    elapsed = 0.0f;
    begun = ended = completed = false;
    Rewind();
    if (owner)
        if (auto* link = owner->GetComponent<TweenLink>()) link->Track(self);  // its link may have let it go while it was ended
    // Stamps the current frame again, so even a restart from inside the runner's pass takes its
    // first step in the next frame.
    runner->Queue(self);
    return self;
}

void Tween::EnsureBegun() {
    if (begun) return;
    begun = true;
    Begin();
    if (onStart) onStart();
}

// An ended tween gives back the whole step and a paused or delayed one returns -1. With a delay of
// 0.5 and a duration of 1, reaching elapsed 1.6 runs position 1.1, ends the tween and returns 0.1.
float Tween::Advance(float dt) {
    if (ended) return dt;
    if (paused) return -1.0f;
    // Checked before anything is applied, because the setter may refer to parts of the destroyed
    // object.
    if (owner && owner->IsDestroyed()) {
        End(false);
        return dt;
    }
    auto keepAlive = shared_from_this();  // callbacks may drop the last outside reference
    elapsed += dt;
    if (elapsed < delay) return -1.0f;
    EnsureBegun();
    if (ended) return dt;
    float left = Run(elapsed - delay);
    // Sequence::Run returns -1 when a callback killed the sequence. Raising that to 0 tells the
    // caller that this tween has ended.
    if (ended) return std::max(left, 0.0f);
    // Comes after the value is written and before End, so the last step also reports an update,
    // ahead of OnComplete.
    if (onUpdate) onUpdate();
    if (left >= 0.0f) End(true);
    return left;
}

float Tween::Run(float position) {
    // An even, finite number of yoyo loops finishes where it began: 2 loops go out and back, so
    // the final value is the one at progress 0.
    bool yoyoBack = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    // Avoids dividing by zero below. Such a tween lands at once whatever its loop count, even -1.
    if (duration <= 0.0f) {
        Apply(EasedAt(yoyoBack ? 0.0f : 1.0f));
        return position;
    }
    // Lands exactly on the final value however far the step overshot. Three loops of 0.5 s at
    // position 1.6 leave 0.1 s over.
    if (loops > 0 && position >= duration * static_cast<float>(loops)) {
        Apply(EasedAt(yoyoBack ? 0.0f : 1.0f));
        return position - duration * static_cast<float>(loops);
    }
    // Splits the position into a loop number and the progress within it. With a duration of 0.5,
    // position 0.7 is in loop 1 at t = 0.4; yoyo plays odd loops backwards, making it 0.6.
    float index = std::floor(position / duration);
    float t = (position - index * duration) / duration;
    if (loopType == LoopType::Yoyo && static_cast<long>(index) % 2 == 1) t = 1.0f - t;
    Apply(EasedAt(t));
    return -1.0f;
}

void Tween::JumpToEnd() {
    // Completing during the delay still has to read the start value, which the final value of an
    // even yoyo depends on. A tween looping for ever finishes at progress 1.
    EnsureBegun();
    if (ended) return;
    bool yoyoBack = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    Apply(EasedAt(yoyoBack ? 0.0f : 1.0f));
}

void Tween::End(bool complete) {
    if (ended) return;
    auto keepAlive = shared_from_this();
    // Set before any callback runs, so a Kill or Complete made from one of them returns at once.
    ended = true;
    completed = complete;
    // Moved out first: the callbacks often hold the tween's own handle.
    auto completeCallback = std::move(onComplete);
    auto killCallback = std::move(onKill);
    // Cleared before the callbacks are called, so one that restarts the tween can attach new
    // callbacks without losing them here.
    onStart = onUpdate = onComplete = onKill = nullptr;
    EndChildren();
    if (complete && completeCallback) completeCallback();
    if (killCallback) killCallback();
}

// ---- Sequence ----------------------------------------------------------------------------------

void Sequence::Adopt(const TweenPtr& tween) {
    // From here Restart refuses the tween, and the runner's Update, KillAll and ActiveCount pass
    // it by.
    tween->inSequence = true;  // the runner lets go of it; this sequence steps it from now on
}

SequencePtr Sequence::Append(TweenPtr tween) {
    Adopt(tween);
    groups.push_back({std::move(tween)});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::Join(TweenPtr tween) {
    Adopt(tween);
    // Joining an empty sequence opens its first group, the same as Append.
    if (groups.empty()) groups.emplace_back();
    groups.back().push_back(std::move(tween));
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::AppendInterval(float seconds) { return Append(std::make_shared<IntervalTween>(seconds)); }

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
    // Takes no time of its own: the callback runs as the tween's OnComplete when the sequence
    // reaches it, and the step's remaining time goes on to the next group.
    auto call = std::make_shared<IntervalTween>(0.0f);
    call->OnComplete(std::move(callback));
    return Append(std::move(call));
}

// Plays the groups in order, each lasting as long as its longest child. With groups of 0.2 s and
// 0.1 s, position 0.25 finishes the first with 0.05 left, sets consumed to 0.2 and gives the
// second 0.05 in the same call, so no time is lost between groups.
float Sequence::Run(float position) {
    for (;;) {
        while (current < groups.size()) {
            float available = position - consumed;
            bool done = true;
            float length = 0.0f;
            // A child's callback may append to this sequence: the children are taken by index, as
            // many as the group had when the step began, each held while it runs (no copy of the group).
            const size_t count = groups[current].size();
            for (size_t i = 0; i < count; ++i) {
                const auto child = groups[current][i];
                // The child's elapsed time is measured from the start of its group, so the
                // difference is its step. A child that ended earlier returns that step unchanged
                // and does not hold the group back.
                float left = child->Advance(std::max(0.0f, available - child->elapsed));
                if (left < 0.0f) done = false;
                else length = std::max(length, available - left);
                if (ended) return -1.0f;  // a callback killed the whole sequence
            }
            if (!done) return -1.0f;
            // Moves on by the group's length and not by the time available; the rest belongs to
            // the next group. Groups appended by a callback are picked up too, as the loop reads
            // the size again.
            consumed += length;
            ++current;
        }
        ++loopsDone;
        float loopLength = consumed - loopStart;
        // A loop that took no time must end here even when looping for ever, or this call would
        // never return. Two loops of 0.3 s at position 0.7 leave consumed at 0.6 and return 0.1.
        if ((loops > 0 && loopsDone >= loops) || loopLength <= 0.0f) return position - consumed;
        Rewind();
        // Position keeps counting across loops, so consumed does too, and each loop's length is
        // measured from this mark.
        loopStart = consumed;
    }
}

void Sequence::Rewind() {
    current = 0;
    for (auto& group : groups)
        for (auto& child : group) {
            child->elapsed = 0.0f;
            // The begun flag is left set: Begin does not run again, and each loop replays from the
            // start values read in the first.
            child->ended = child->completed = false;
            child->Rewind();
        }
}

void Sequence::JumpToEnd() {
    EnsureBegun();
    for (; current < groups.size() && !ended; ++current) {
        // A copy, because a child's callback may append to the sequence and move the groups in
        // memory. Children are completed in playing order, so each reads its start value after the
        // earlier groups have landed.
        auto group = groups[current];
        for (auto& child : group) child->Complete();
    }
}

void Sequence::EndChildren() {
    // Children still unfinished get OnKill without OnComplete; those already ended are untouched.
    for (auto& group : groups)
        for (auto& child : group) child->End(false);
}

// ---- Runner and links --------------------------------------------------------------------------

TweenRunner& TweenRunner::Current() { return Of(Engine::Current()); }

TweenRunner& TweenRunner::Of(Engine& engine) {
    // Makes a runner on first use, or when asked for an engine other than the cached one.
    if (!runnerInstance || runnerEngine != &engine) {
        auto& object = engine.Scenes().Persistent().CreateObject("TweenRunner");
        runnerInstance = &object.AddComponent<TweenRunner>();
        runnerEngine = &engine;
    }
    return *runnerInstance;
}

TweenRunner::~TweenRunner() {
    // Covers a runner destroyed without OnDestroy. The comparison leaves a newer runner's pointer
    // alone.
    if (runnerInstance == this) runnerInstance = nullptr;
}

void TweenRunner::Add(TweenPtr tween) { Queue(tween); }

void TweenRunner::Queue(const TweenPtr& tween) {
    // Update skips tweens stamped with the running frame, which puts the first step in the next
    // one.
    tween->createdFrame = Time::FrameCount();
    tween->runner = this;
    if (std::exchange(tween->queued, true)) return;  // restarted before this frame's pass let go of it
    tweens.push_back(tween);
}

void TweenRunner::Drop() {
    std::erase_if(tweens, [](const TweenPtr& t) {
        const bool gone = t->ended || t->inSequence;
        // Lets a later Restart put the tween back on the list.
        if (gone) t->queued = false;
        return gone;
    });
}

void TweenRunner::Update() {
    long frame = Time::FrameCount();
    float scaled = Time::DeltaTime();
    float real = Time::UnscaledDeltaTime();
    // By index: tweens added by callbacks during this pass wait for the next frame anyway.
    for (size_t i = 0; i < tweens.size(); ++i) {
        // Holds its own reference, as a callback may grow the list and move its storage.
        auto tween = tweens[i];
        if (tween->ended || tween->inSequence || tween->createdFrame == frame) continue;
        tween->Advance(tween->unscaled ? real : scaled);
    }
    // A tween restarted by its own OnComplete is active again by now and keeps its place.
    Drop();
}

void TweenRunner::KillAll(bool complete) {
    // Works on a copy because callbacks may start tweens; those started meanwhile are not killed.
    auto all = tweens;
    for (auto& t : all)
        if (!t->inSequence) t->Kill(complete);
    Drop();
}

size_t TweenRunner::ActiveCount() const {
    // Paused tweens count, and a sequence counts as one whatever it holds.
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const TweenPtr& t) {
        return !t->ended && !t->inSequence;
    }));
}

void TweenRunner::OnDestroy() {
    // Emptied first, so callbacks that start tweens do not change the list being walked.
    auto all = std::move(tweens);
    tweens.clear();
    for (auto& t : all) {
        t->queued = false;
        // Makes a later Restart throw instead of queueing on a runner that is gone.
        t->runner = nullptr;
        t->End(false);
    }
    if (runnerInstance == this) runnerInstance = nullptr;
}

// Holds weak references, so a link does not keep a tween alive. The owner_before pair tests
// whether two handles share one tween, which keeps duplicates out.
void TweenLink::Track(const TweenPtr& tween) {
    // Clears out finished entries at each call, so the list does not grow with every tween the
    // object ever had.
    std::erase_if(tweens, [](const std::weak_ptr<Tween>& w) { return w.expired() || w.lock()->ended; });
    for (auto& w : tweens)
        if (!w.owner_before(tween) && !tween.owner_before(w)) return;  // a restarted tween still on the list
    tweens.push_back(tween);
}

// Counts just the tweens that were still running and still linked here.
int TweenLink::KillAll(bool complete) {
    auto list = std::move(tweens);
    tweens.clear();
    int killed = 0;
    for (auto& weak : list)
        if (auto t = weak.lock(); t && !t->ended && t->owner == &Owner()) {  // not relinked elsewhere since
            t->Kill(complete);
            ++killed;
        }
    // The list's storage comes back unless a callback linked new tweens meanwhile, so a pooled
    // object killed and moved again each life tracks its next tweens without growing a new list.
    list.clear();
    if (tweens.empty()) tweens.swap(list);
    return killed;
}

void TweenLink::OnDestroy() {
    auto list = std::move(tweens);
    tweens.clear();
    for (auto& weak : list)
        if (auto t = weak.lock(); t && t->owner == &Owner()) {
            // Cleared before End, so an OnKill callback asking for the owner gets null.
            t->owner = nullptr;
            t->End(false);
        }
}

TweenLink::~TweenLink() {
    // An object that never woke gets no OnDestroy: still make sure no tween keeps pointing at it.
    for (auto& weak : tweens)
        if (auto t = weak.lock(); t && t->owner == &Owner()) {
            t->owner = nullptr;
            // Only flagged, without End, so no callbacks run from the destructor. The runner drops
            // the tween when it next clears its list.
            t->ended = true;
        }
}

// ---- Factories ---------------------------------------------------------------------------------

std::shared_ptr<ValueTween<float>> TweenFactory::Value(float from, float to, float duration, std::function<void(float)> setter) {
    // Needs no getter because From supplies the start value. Setting it after queueing is in time,
    // as the first step comes next frame.
    auto tween = Started(std::make_shared<ValueTween<float>>(nullptr, [setter = std::move(setter)](const float& v) { setter(v); }, to, duration));
    tween->From(from);
    return tween;
}

// Hands the speed over in place of the duration; SetSpeedBased keeps it as the speed, and Begin
// works out the real duration once the start is known. Going 6 units at 3 per second takes 2 s; a
// speed of 0 or less lands at once.
std::shared_ptr<ValueTween<glm::vec3>> TweenFactory::MoveAtSpeed(Transform& target, glm::vec3 to, float unitsPerSecond) {
    auto tween = Started(std::make_shared<ValueTween<glm::vec3>>([&target] { return target.Position(); },
                                                                 [&target](const glm::vec3& v) { target.SetPosition(v); }, to,
                                                                 unitsPerSecond));
    tween->SetLink(target.Owner());
    tween->SetSpeedBased();
    return tween;
}

std::shared_ptr<ValueTween<glm::vec3>> TweenFactory::Scale(Transform& target, glm::vec3 to, float duration) {
    auto tween = Started(std::make_shared<ValueTween<glm::vec3>>([&target] { return target.localScale; },
                                                                 [&target](const glm::vec3& v) { target.localScale = v; }, to, duration));
    // The accessors hold a plain reference to the transform, and this link is what stops them once
    // its object is destroyed. Calling SetLink with another object gives that up.
    tween->SetLink(target.Owner());
    return tween;
}

std::shared_ptr<ValueTween<float>> TweenFactory::Fade(CanvasGroup& group, float to, float duration) {
    auto tween = Started(std::make_shared<ValueTween<float>>([&group] { return group.alpha; }, [&group](const float& v) { group.alpha = v; },
                                                             to, duration));
    tween->SetLink(group.Owner());
    return tween;
}

// Queued while still empty, so fill it before its first step in the next frame: a sequence with
// nothing in it completes there. The qualified name is needed because Sequence alone means this
// method here.
SequencePtr TweenFactory::Sequence() { return Started(std::make_shared<Platform::Sequence>()); }

int TweenFactory::Kill(GameObject& owner, bool complete) {
    auto* link = owner.GetComponent<TweenLink>();
    // An object that never had a tween linked has no link component, hence 0.
    return link ? link->KillAll(complete) : 0;
}

std::shared_ptr<ValueTween<glm::vec3>> TweenFactory::Move(Transform& target, glm::vec3 to, float duration) {
    auto tween = To<glm::vec3>([&target] { return target.Position(); },
                               [&target](const glm::vec3& v) { target.SetPosition(v); }, to, duration);
    tween->SetLink(target.Owner());
    return tween;
}

std::shared_ptr<ValueTween<glm::vec3>> TweenFactory::LocalMove(Transform& target, glm::vec3 to, float duration) {
    auto tween = To<glm::vec3>([&target] { return target.localPosition; },
                               [&target](const glm::vec3& v) { target.localPosition = v; }, to, duration);
    tween->SetLink(target.Owner());
    return tween;
}

std::shared_ptr<ValueTween<glm::vec3>> TweenFactory::Scale(Transform& target, float to, float duration) {
    return Scale(target, glm::vec3(to), duration);
}

std::shared_ptr<ValueTween<glm::quat>> TweenFactory::LocalRotate(Transform& target, glm::quat to, float duration) {
    // Quaternions are blended with glm::slerp, which turns the shorter way round.
    auto tween = To<glm::quat>([&target] { return target.localRotation; },
                               [&target](const glm::quat& v) { target.localRotation = v; }, to, duration);
    tween->SetLink(target.Owner());
    return tween;
}

// Keeps a reference to alpha, which must stay valid until the tween ends or the owner is
// destroyed.
std::shared_ptr<ValueTween<float>> TweenFactory::Fade(float& alpha, GameObject& owner, float to, float duration) {
    auto tween = To<float>([&alpha] { return alpha; }, [&alpha](const float& v) { alpha = v; }, to, duration);
    tween->SetLink(owner);
    return tween;
}

std::shared_ptr<ValueTween<float>> TweenFactory::Fade(Graphic& graphic, float to, float duration) {
    return Fade(graphic.color.a, graphic.Owner(), to, duration);
}

std::shared_ptr<ValueTween<glm::vec4>> TweenFactory::Color(Graphic& graphic, glm::vec4 to, float duration) {
    // Writes all four channels, alpha included, so a Fade running on the same graphic competes
    // with it and the one stepped last wins.
    auto tween = To<glm::vec4>([&graphic] { return graphic.color; },
                               [&graphic](const glm::vec4& v) { graphic.color = v; }, to, duration);
    tween->SetLink(graphic.Owner());
    return tween;
}

TweenPtr TweenFactory::DelayedCall(float seconds, std::function<void()> callback) {
    auto tween = std::make_shared<IntervalTween>(seconds);
    // Being OnComplete, the callback is cancelled by Kill(false) and run early by Complete. Even
    // with 0 seconds it waits for the next frame.
    tween->OnComplete(std::move(callback));
    return Started(tween);
}

void TweenFactory::KillAll(bool complete) { TweenRunner::Of(engine).KillAll(complete); }

size_t TweenFactory::ActiveCount() const { return TweenRunner::Of(engine).ActiveCount(); }

// The static forms: the same factories for the current engine.

std::shared_ptr<ValueTween<float>> Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    // The temporary factory holds only a reference to the engine and the runner keeps the tween,
    // so nothing depends on the factory afterwards. The current engine is looked up anew at each
    // call.
    return TweenFactory(Engine::Current()).Value(from, to, duration, std::move(setter));
}
std::shared_ptr<ValueTween<glm::vec3>> Tweens::Move(Transform& target, glm::vec3 to, float duration) {
    return TweenFactory(Engine::Current()).Move(target, to, duration);
}
std::shared_ptr<ValueTween<glm::vec3>> Tweens::LocalMove(Transform& target, glm::vec3 to, float duration) {
    return TweenFactory(Engine::Current()).LocalMove(target, to, duration);
}
std::shared_ptr<ValueTween<glm::vec3>> Tweens::MoveAtSpeed(Transform& target, glm::vec3 to, float unitsPerSecond) {
    return TweenFactory(Engine::Current()).MoveAtSpeed(target, to, unitsPerSecond);
}
std::shared_ptr<ValueTween<glm::vec3>> Tweens::Scale(Transform& target, glm::vec3 to, float duration) {
    return TweenFactory(Engine::Current()).Scale(target, to, duration);
}
std::shared_ptr<ValueTween<glm::vec3>> Tweens::Scale(Transform& target, float to, float duration) {
    return TweenFactory(Engine::Current()).Scale(target, to, duration);
}
std::shared_ptr<ValueTween<glm::quat>> Tweens::LocalRotate(Transform& target, glm::quat to, float duration) {
    return TweenFactory(Engine::Current()).LocalRotate(target, to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::Fade(float& alpha, GameObject& owner, float to, float duration) {
    return TweenFactory(Engine::Current()).Fade(alpha, owner, to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::Fade(CanvasGroup& group, float to, float duration) {
    return TweenFactory(Engine::Current()).Fade(group, to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::Fade(Graphic& graphic, float to, float duration) {
    return TweenFactory(Engine::Current()).Fade(graphic, to, duration);
}
std::shared_ptr<ValueTween<glm::vec4>> Tweens::Color(Graphic& graphic, glm::vec4 to, float duration) {
    return TweenFactory(Engine::Current()).Color(graphic, to, duration);
}
SequencePtr Tweens::Sequence() { return TweenFactory(Engine::Current()).Sequence(); }
TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    return TweenFactory(Engine::Current()).DelayedCall(seconds, std::move(callback));
}
int Tweens::Kill(GameObject& owner, bool complete) { return TweenFactory(Engine::Current()).Kill(owner, complete); }
void Tweens::KillAll(bool complete) { TweenFactory(Engine::Current()).KillAll(complete); }
size_t Tweens::ActiveCount() { return TweenFactory(Engine::Current()).ActiveCount(); }

}  // namespace Platform
