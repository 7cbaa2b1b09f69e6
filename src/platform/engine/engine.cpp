/*
 * Runs the frame loop and ends it in order, and holds the code behind the time, application and
 * resource calls. The constructor makes its engine the current one and the destructor puts the
 * earlier one back, so the static calls reach whichever engine is innermost. Step drives each
 * frame, and UpdateComponents walks a kept list of components that is refilled when the scenes'
 * generation differs from the one it was gathered at. Shutdown takes the parts down in an order
 * that lets work already queued finish.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/async/async_tools.h"
#include "platform/async/next_frame_helper.h"
#include "platform/async/task.h"

namespace Platform {
namespace {
Engine* current = nullptr;
}

// ---- Time facade -------------------------------------------------------------------------------

float Time::DeltaTime() { return Engine::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().GetTime().unscaledDeltaTime; }
double Time::Now() { return Engine::Current().GetTime().time; }
double Time::UnscaledNow() { return Engine::Current().GetTime().unscaledTime; }
long Time::FrameCount() { return Engine::Current().GetTime().frameCount; }
float Time::TimeScale() { return Engine::Current().GetTime().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().GetTime().timeScale = scale; }

// ---- Application -------------------------------------------------------------------------------

void Application::SetPaused(bool paused) {
    // Setting the same value again raises nothing. The field changes before the event, so
    // listeners that read isPaused see the new state.
    if (isPaused == paused) return;
    isPaused = paused;
    pauseChanged.Invoke(paused);
}

void Application::SetFocused(bool focused) {
    if (isFocused == focused) return;
    isFocused = focused;
    focusChanged.Invoke(focused);
}

// The flag is set before the event, so a handler that calls Quit again returns at once. Shutdown
// calls this too, and handlers do not hear it twice if the program had already asked.
void Application::Quit() {
    if (quitRequested) return;
    quitRequested = true;
    quitting.Invoke();
}

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/splotter; with
// neither variable usable the folder lies under the system's temporary directory.
std::filesystem::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "splotter";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "splotter";
    return std::filesystem::temp_directory_path() / "splotter";
}

// ---- Resources ---------------------------------------------------------------------------------

Resources::Resources(std::filesystem::path root) : root(std::move(root)) {}

// The environment variable wins, then a resources folder beside the running binary, then the path
// fixed at build time. A failed read of the /proc link only moves on to the last choice.
std::filesystem::path Resources::DefaultRoot() {
    if (const char* env = std::getenv("SPLOTTER_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path() / "resources";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return SPLOTTER_RESOURCES_DIR;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) const {
    // Resource paths are authored names; anything that climbs out of the folder is not one.
    std::filesystem::path relative(path);
    // Joining an absolute path onto root would discard root altogether.
    if (relative.is_absolute()) return std::nullopt;
    for (auto& part : relative)
        if (part == "..") return std::nullopt;
    // The empty extension comes first, so an exact name wins over name.json, and .json over .txt.
    // A folder of the same name is passed over, because only regular files match.
    static constexpr const char* extensions[] = {"", ".json", ".txt", ".csv", ".bytes"};
    std::error_code ec;
    for (auto* ext : extensions) {
        auto candidate = root / (std::string(path) + ext);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// Read in binary mode so the bytes arrive unchanged, which LoadBytes relies on. An empty file
// gives an empty string, while a path that Find rejects gives nullopt.
std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto file = Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(std::string_view path) const {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    std::error_code ec;
    auto dir = root / folder;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        out.push_back(entry.path().stem().string());
    }
    // Directory iteration has no set order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- Engine ------------------------------------------------------------------------------------

Engine::Engine(EngineOptions options)
    : resources(std::move(options.resourcesRoot)), workers(std::make_unique<ThreadPool>(options.workerThreads)) {
    application.persistentDataPath = std::move(options.dataPath);
    // Engines have to end in the reverse order of their construction, because each one restores
    // the engine it displaced.
    previous = current;
    current = this;
    // Awaiting works from anywhere from here on: the main thread is this one, and the next-frame
    // runner lives in the persistent scene (it goes with the scenes at shutdown).
    AsyncTools::Initialize();
    NextFrameHelper::Initialize(*this);
}

Engine::~Engine() {
    // Runs while this engine is still current, so handlers called during shutdown can use
    // Engine::Current() and Time.
    Shutdown();
    current = previous;
}

// The data path is read on the first call, so a different folder has to be set on the application
// before then.
PreferenceStore& Engine::Prefs() {
    if (!prefs) prefs = std::make_unique<PreferenceStore>(application.persistentDataPath);
    return *prefs;
}

QualitySettings& Engine::Quality() {
    // The first call also makes the preference store. quality is declared after prefs in the
    // class, so it is destroyed before the store it was given.
    if (!quality) quality = std::make_unique<QualitySettings>(Prefs());
    return *quality;
}

// The Time functions come through here as well, so asking for the time with no engine throws
// std::logic_error.
Engine& Engine::Current() {
    if (!current) throw std::logic_error("No engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Step(float unscaledDelta) {
    time.Advance(unscaledDelta);
    continuations.BeginFrame();
    dispatcher.AwaitExpected(std::chrono::duration<double>(unscaledDelta));
    dispatcher.RunPending();

    // Two full passes, so every Update of the frame has run before the first LateUpdate.
    UpdateComponents(false);
    UpdateComponents(true);
    continuations.Drain();
    scenes.ProcessPending();

    // Runs before the cleanup below, so these callbacks can still use objects destroyed earlier in
    // the frame.
    endOfFrame.Run();

    scenes.RemoveDestroyed();
    continuations.EndFrame();
}

void Engine::StepFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Step(delta);
}

// A component attached to an active object during frame 10's Update pass enters the list in the
// late pass, is skipped there because it has not started, and gets Start and its first Update in
// frame 11.
void Engine::UpdateComponents(bool late) {
    // The list is kept between frames and gathered again only after the scenes changed, so a
    // steady frame walks no tree and allocates nothing.
    if (gatheredGeneration != scenes.Generation()) {
        frameComponents.clear();
        scenes.ForEachScene([&](Scene& scene) { scene.CollectLiveComponents(frameComponents); });
        gatheredGeneration = scenes.Generation();
    }
    // Callbacks may change the scenes, but this list stays as gathered until the next pass. No
    // callback may call Step, since a nested pass could refill the list being walked.
    for (size_t i = 0; i < frameComponents.size(); ++i) {
        auto* c = frameComponents[i];
        // Until something changes during the pass, every listed component is live.
        if (gatheredGeneration != scenes.Generation() && (c->destroyed || !c->IsActiveAndEnabled())) continue;
        if (!late) {
            if (!c->started) {
                c->started = true;
                c->Start();
                // Start may have disabled the component or deactivated its object; Update then
                // waits for a later frame, and Start is not repeated.
                if (c->destroyed || !c->IsActiveAndEnabled()) continue;
            }
            c->Update();
        } else if (c->started) {
            c->LateUpdate();
        }
    }
}

void Engine::AtEndOfFrame(std::function<void()> callback) { endOfFrame.Add(std::move(callback)); }

void EndOfFrameQueue::Run() {
    // The list is moved out first, so a callback added by one of these lands in the emptied queue
    // and waits for the next frame.
    auto due = std::move(callbacks);
    callbacks.clear();
    for (auto& c : due) c();
}

void EndOfFrameQueue::Clear() { callbacks.clear(); }

void Engine::Shutdown() {
    if (shutDown) return;
    // Set before anything else runs, so a quit handler that calls Shutdown, or the destructor
    // after an explicit call, does not start it again.
    shutDown = true;
    application.Quit();
    scenes.UnloadAll();
    // The workers end before the dispatcher's last run, so what their final jobs post to the main
    // thread is still carried out. Workers() must not be used after this.
    workers.reset();  // finishes queued work first
    dispatcher.RunPending();
    dispatcher.Clear();
    continuations.Drain();  // what the last posted work released still runs
    continuations.Clear();
    endOfFrame.Clear();
    CoroutineRegistry::DestroyAll();
}

}  // namespace Platform
