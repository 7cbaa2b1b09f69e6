#pragma once
// The engine: scenes, the frame loop with its time, the main-thread dispatcher, end-of-frame work,
// resources and application facts. One engine is current at a time (the program's, or a test's).
// Constructing it also readies the async helpers (the main thread, the next-frame runner).
//
// One frame, in order: advance time; run work posted from other threads; Start and Update of every
// active component (timed waits resume in the next-frame runner's update); LateUpdate; the
// continuations of tasks finished so far (platform/async/task.h); pending scene loads and unloads;
// end-of-frame callbacks; destruction of objects destroyed during the frame.
//
// The list of live components is kept between frames and gathered again only when the scenes'
// generation moved (an object or component added, (de)activated, enabled, disabled, reparented or
// destroyed, a scene loaded or unloaded), so a steady frame walks no tree and allocates nothing.

#include <functional>
#include <memory>
#include <vector>

#include "platform/async/dispatcher.h"
#include "platform/async/task.h"
#include "platform/async/thread_pool.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/prefs/prefs.h"
#include "platform/render/quality.h"

namespace Platform {

// Work that runs once at the end of the current frame (or of the next one, when added during that work).
class EndOfFrameQueue {
public:
    void Add(std::function<void()> callback) { callbacks.push_back(std::move(callback)); }
    void Run();    // the engine, once a frame
    void Clear();  // the engine, at shutdown

private:
    std::vector<std::function<void()>> callbacks;
};

struct EngineOptions {
    std::filesystem::path resourcesRoot = Resources::DefaultRoot();
    std::filesystem::path dataPath = Application::DefaultDataPath();
    unsigned workerThreads = 2;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    SceneManager& Scenes() { return scenes; }
    Resources& GetResources() { return resources; }
    Application& App() { return application; }
    FrameTime& GetTime() { return time; }
    MainThreadDispatcher& Dispatcher() { return dispatcher; }
    ThreadPool& Workers() { return *workers; }
    EndOfFrameQueue& EndOfFrame() { return endOfFrame; }
    // The preference store over the persistent data folder, made on first use.
    PreferenceStore& Prefs();
    // The quality level in use, chosen in the preference store; made on first use.
    QualitySettings& Quality();

    // Runs one frame of `unscaledDelta` seconds.
    void Step(float unscaledDelta);
    // Steps `frames` frames of `delta` each (tests and headless runs).
    void StepFrames(int frames, float delta = 1.0f / 60.0f);

    // Runs once at the end of the current frame (or of the next one, when called during end-of-frame work).
    void AtEndOfFrame(std::function<void()> callback);

    // Ends everything: scenes, pending work, suspended coroutines.
    void Shutdown();

private:
    void UpdateComponents(bool late);

    ContinuationQueue continuations;  // open on the main thread from the start to the end
    Application application;
    Resources resources;
    FrameTime time;
    MainThreadDispatcher dispatcher;
    std::unique_ptr<ThreadPool> workers;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<QualitySettings> quality;
    SceneManager scenes;
    EndOfFrameQueue endOfFrame;
    std::vector<Component*> frameComponents;  // live components as of gatheredGeneration
    std::uint64_t gatheredGeneration = ~std::uint64_t{0};
    Engine* previous = nullptr;
    bool shutDown = false;
};

}  // namespace Platform
