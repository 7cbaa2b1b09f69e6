#pragma once
// Scenes: named sets of root objects, loaded additively and unloaded as asynchronous operations
// that finish on a later frame, with one active scene.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/game_object.h"
#include "platform/util/event.h"

namespace Platform {

class SceneManager;

class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsLoaded() const { return loaded; }

    GameObject& CreateObject(std::string objectName);
    GameObject* FindObject(std::string_view path) const;  // "Root/Child/Grandchild"
    std::vector<GameObject*> RootObjects() const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        FindComponents(out, includeInactive);
        return out;
    }
    // The same into `out`, emptied first: a caller that keeps its vector allocates only when it grows.
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (auto& root : roots)
            if (!root->IsDestroyed()) root->CollectComponents(out, includeInactive);
    }

    // Takes an object from another scene (used for objects that survive scene changes).
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    // While a scene is being built its components are not awoken; they all wake, in creation order,
    // once every object exists (so a scene's container can inject them first).
    bool IsBuilding() const { return building; }
    void WakeAll();

    void ScheduleCleanup() { needsCleanup = true; }
    void RemoveDestroyed();  // end of frame
    void DestroyAll();

    // Something that decides which components run changed: an object or component was added,
    // (de)activated, enabled, disabled, moved or destroyed. The engine re-gathers its update list.
    void MarkChanged();
    // Appends every active and enabled component, depth first in tree order.
    void CollectLiveComponents(std::vector<Component*>& out) const;

private:
    friend class GameObject;
    friend class SceneManager;

    std::string name;
    SceneManager* manager = nullptr;  // null for a scene made outside a manager (tests)
    bool loaded = false;
    bool building = false;
    bool needsCleanup = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(const std::string& sceneName, Builder builder);
    bool IsRegistered(const std::string& sceneName) const;

    AsyncOperation LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode = LoadSceneMode::Additive);
    AsyncOperation UnloadSceneAsync(const std::string& sceneName);

    Scene* GetSceneByName(std::string_view sceneName) const;
    std::vector<Scene*> LoadedScenes() const;  // in load order, the persistent scene excluded
    Scene* ActiveScene() const { return active; }
    bool SetActiveScene(Scene* scene);
    Scene& Persistent() { return *persistent; }  // objects that survive scene loads and unloads
    void DontDestroyOnLoad(GameObject& object);

    // Every object of a newly built scene exists and none has woken: containers inject here.
    Sink<Scene&> SceneBuilt() { return sceneBuilt; }
    Sink<Scene&> SceneLoaded() { return sceneLoaded; }
    Sink<Scene&> SceneUnloaded() { return sceneUnloaded; }

    // Frame loop hooks, called by the engine.
    void ProcessPending();
    void RemoveDestroyed();
    void ForEachScene(const std::function<void(Scene&)>& visit) const;
    void UnloadAll();
    // Goes up whenever any scene's MarkChanged() runs, and when scenes come and go.
    std::uint64_t Generation() const { return generation; }

private:
    friend class Scene;
    struct Pending {
        bool load;
        std::string name;
        LoadSceneMode mode;
        AsyncOperation operation;
    };

    std::map<std::string, Builder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    std::vector<Pending> pending;
    Scene* active = nullptr;
    std::uint64_t generation = 0;
    Event<Scene&> sceneBuilt;
    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;
};

}  // namespace Platform
