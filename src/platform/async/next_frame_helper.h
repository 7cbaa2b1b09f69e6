#pragma once
// The hidden runner every main-thread wait resumes from: a component in the engine's persistent
// scene whose update runs what was queued during an earlier frame, in queue order. Kept out of
// platform/async.h so that waiting does not pull in the engine's object model.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/game_object.h"

namespace Platform {

class Engine;

class NextFrameHelper final : public Component {
public:
    // Creates the hidden runner object in the engine's persistent scene.
    static void Initialize(Engine& engine);
    static void Enqueue(std::function<void()> callback);
    static size_t QueuedCount();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Job {
        long frame;
        std::function<void()> callback;
    };
    static NextFrameHelper* instance;
    // Jobs before `next` have run; they leave the queue when the update ends, so nothing finished is
    // kept, and a steady queue reuses its storage instead of allocating each frame.
    std::vector<Job> queue;
    size_t next = 0;
};

}  // namespace Platform
