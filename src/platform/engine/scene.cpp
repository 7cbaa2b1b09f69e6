/*
 * Holds the root objects of each scene and carries out loading, unloading and cleanup at fixed
 * points of the frame. Load and unload requests wait in a list until ProcessPending builds a
 * scene, wakes it and announces it, or takes one down, and then completes the request's operation.
 * Every scene reports changes to one generation counter in its manager, which the engine compares
 * to decide when to gather components again. Freeing happens in RemoveDestroyed, after the doomed
 * objects have been notified.
 */
#include "platform/engine/scene.h"

#include <stdexcept>

namespace Platform {

Scene::~Scene() { DestroyAll(); }

void Scene::MarkChanged() {
    // A scene without a manager has no counter to move, so the call does nothing.
    if (manager) ++manager->generation;
}

void Scene::CollectLiveComponents(std::vector<Component*>& out) const {
    for (auto& root : roots) root->CollectLiveComponents(out);
}

GameObject& Scene::CreateObject(std::string objectName) {
    MarkChanged();
    roots.push_back(std::make_unique<GameObject>(std::move(objectName), this, nullptr));
    return *roots.back();
}

GameObject* Scene::FindObject(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& root : roots) {
        if (root->IsDestroyed() || root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        if (auto* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}


void Scene::Adopt(std::unique_ptr<GameObject> object) {
    std::function<void(GameObject&)> move = [&](GameObject& o) {
        // The whole subtree must point at the new scene, since each object reports its changes and
        // destruction through its own scene pointer.
        o.scene = this;
        for (auto& child : o.children) move(*child);
    };
    move(*object);
    object->parent = nullptr;
    roots.push_back(std::move(object));
    MarkChanged();
}

// Hands over ownership but leaves the object's scene pointer as it was; Adopt must follow to
// correct it. Throws when the object isn't a root here.
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == &object) {
            auto out = std::move(*it);
            roots.erase(it);
            MarkChanged();
            return out;
        }
    }
    throw std::logic_error("Object " + object.Name() + " is not a root of scene " + name);
}

void Scene::RemoveDestroyed() {
    if (!needsCleanup) return;
    // Cleared before the callbacks run, so a cleanup requested during them is still seen at the
    // end and starts another pass.
    needsCleanup = false;
    // Notify first (OnDisable/OnDestroy may destroy more objects), then free.
    std::function<void(GameObject&)> sweep = [&](GameObject& o) {
        for (size_t i = 0; i < o.children.size(); ++i) {
            auto& child = *o.children[i];
            // NotifyDestroy covers the whole subtree itself, so the sweep goes down only into
            // objects that survive.
            if (child.destroyed) child.NotifyDestroy();
            else sweep(child);
        }
    };
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]->destroyed) roots[i]->NotifyDestroy();
        else sweep(*roots[i]);
    }
    std::function<void(std::vector<std::unique_ptr<GameObject>>&)> erase = [&](auto& list) {
        // Erasing an owner frees its whole subtree, so only the survivors' child lists are left to
        // visit.
        std::erase_if(list, [](auto& o) { return o->destroyed; });
        for (auto& o : list) erase(o->children);
    };
    erase(roots);
    MarkChanged();  // freed components must never be run from a list gathered before
    if (needsCleanup) RemoveDestroyed();
}

void Scene::WakeAll() {
    std::function<void(GameObject&)> wake = [&](GameObject& o) {
        if (o.destroyed || !o.ActiveInHierarchy()) return;
        for (size_t i = 0; i < o.components.size(); ++i) {
            auto& c = *o.components[i];
            // Components already awake are passed over, so one that another component's Awake has
            // created or enabled is not woken twice.
            if (!c.awoken && c.enabled && !c.destroyed) o.RunAwakeAndEnable(c);
        }
        for (size_t i = 0; i < o.children.size(); ++i) wake(*o.children[i]);
    };
    // A root that moves itself to the persistent scene while waking must not make the next one skipped.
    // (roots added meanwhile wake as they are made).
    std::vector<GameObject*> snapshot;
    snapshot.reserve(roots.size());
    for (auto& root : roots) snapshot.push_back(root.get());
    for (auto* root : snapshot) wake(*root);
}

void Scene::DestroyAll() {
    for (auto& r : roots) r->Destroy();
    // Set by hand because Destroy returns early for objects already marked, and the cleanup must
    // run in that case too.
    needsCleanup = true;
    RemoveDestroyed();
}

void AsyncOperation::OnCompleted(std::function<void()> callback) const {
    // Copies of an operation share one state. A callback added after completion runs at once,
    // inside this call.
    if (state->done) callback();
    else state->callbacks.push_back(std::move(callback));
}

AsyncOperation AsyncOperation::Done() {
    AsyncOperation op;
    op.state->done = true;
    return op;
}

void AsyncOperation::Complete() const {
    // done is set before the callbacks run, so one that calls OnCompleted on the same operation is
    // served immediately and doesn't change the list being walked.
    state->done = true;
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& c : callbacks) c();
}

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // This scene never goes through ProcessPending, so its fields are set here. It is kept apart
    // from scenes, so a Single load leaves it alone and GetSceneByName doesn't find it.
    persistent->loaded = true;
    persistent->manager = this;
}

// Unloading here, while the members still exist, lets dying scenes move the generation counter
// through their manager pointer.
SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(const std::string& sceneName, Builder builder) { builders[sceneName] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& sceneName) const { return builders.contains(sceneName); }

AsyncOperation SceneManager::LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode) {
    // Checked at the request, so the caller gets the error directly and ProcessPending can rely on
    // finding the builder.
    if (!builders.contains(sceneName))
        throw std::invalid_argument("Scene '" + sceneName + "' couldn't be loaded because it has not been added to the build");
    AsyncOperation op;
    pending.push_back({true, sceneName, mode, op});
    return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& sceneName) {
    // A scene whose load is still waiting isn't in the list yet, so asking to unload it throws.
    if (!GetSceneByName(sceneName)) throw std::invalid_argument("Scene to unload is invalid: " + sceneName);
    AsyncOperation op;
    pending.push_back({false, sceneName, LoadSceneMode::Additive, op});
    return op;
}

Scene* SceneManager::GetSceneByName(std::string_view sceneName) const {
    for (auto& s : scenes)
        if (s->name == sceneName) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes) out.push_back(s.get());
    return out;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded) return false;
    active = scene;
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    auto* from = object.OwnerScene();
    // Only a root can move. A child object, or one already in the persistent scene, is silently
    // left where it is.
    if (!from || from == persistent.get() || object.Parent()) return;
    persistent->Adopt(from->Release(object));
}

void SceneManager::ProcessPending() {
    // Requests made by builders, Awake or listeners go into the emptied list and wait for the next
    // frame.
    auto batch = std::move(pending);
    pending.clear();
    for (auto& p : batch) {
        if (p.load) {
            if (p.mode == LoadSceneMode::Single) {
                // Listeners are told first, while the objects still exist; clearing the list then
                // runs each scene's destructor, which sends OnDisable and OnDestroy. A separate
                // unload works the other way round and announces the scene after its objects are
                // gone.
                for (auto& s : scenes) sceneUnloaded.Invoke(*s);
                scenes.clear();
                active = nullptr;
            }
            scenes.push_back(std::make_unique<Scene>(p.name));
            auto& scene = *scenes.back();
            scene.manager = this;
            ++generation;
            scene.building = true;
            builders.at(p.name)(scene);
            // Still building: objects the scene's container makes now wake with the rest.
            sceneBuilt.Invoke(scene);
            // Cleared before WakeAll, so objects created inside an Awake wake as they are made.
            scene.building = false;
            scene.loaded = true;
            scene.WakeAll();
            // A Single load reset active above, so the new scene takes over; an Additive load
            // leaves an existing active scene in place.
            if (!active) active = &scene;
            sceneLoaded.Invoke(scene);
        } else {
            auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s->name == p.name; });
            // An earlier request in the same batch may have removed the scene already. The
            // operation still completes, so nobody waits on it forever.
            if (it != scenes.end()) {
                auto scene = std::move(*it);
                // Out of the list before its objects die, so their callbacks can't look it up by
                // name; the local pointer keeps it alive until the listeners have run.
                scenes.erase(it);
                ++generation;
                if (active == scene.get()) active = scenes.empty() ? nullptr : scenes.front().get();
                scene->DestroyAll();
                scene->loaded = false;
                sceneUnloaded.Invoke(*scene);
            }
        }
        p.operation.Complete();
    }
}

void SceneManager::RemoveDestroyed() {
    persistent->RemoveDestroyed();
    for (size_t i = 0; i < scenes.size(); ++i) scenes[i]->RemoveDestroyed();
}

void SceneManager::ForEachScene(const std::function<void(Scene&)>& visit) const {
    visit(*persistent);
    for (size_t i = 0; i < scenes.size(); ++i) visit(*scenes[i]);
}

// Scenes go one by one from the newest, without sceneUnloaded events. The persistent scene goes
// last, so the others' OnDestroy can still use its objects.
void SceneManager::UnloadAll() {
    while (!scenes.empty()) {
        auto scene = std::move(scenes.back());
        scenes.pop_back();
        ++generation;
        scene->DestroyAll();
    }
    active = nullptr;
    persistent->DestroyAll();
    // Requests still waiting, including ones made by the callbacks above, are dropped and their
    // operations are not completed.
    pending.clear();
}

}  // namespace Platform
