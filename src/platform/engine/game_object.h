#pragma once
// The object model: game objects in a tree, each with a transform and components.
//
// Life cycle of a component: Awake when it is added to an active object (or when the object first
// becomes active), OnEnable/OnDisable with the object's active state, Start before its first Update,
// Update and LateUpdate once a frame, OnDestroy when the object is destroyed. Destruction takes effect
// at the end of the frame, so pointers handed out during a frame stay valid until it ends.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace Platform {

class Scene;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 Position() const;  // world
    glm::quat Rotation() const;  // world
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    Transform* Parent() const;
    GameObject& Owner() const { return owner; }

private:
    GameObject& owner;
};

class GameObject {
public:
    GameObject(std::string name, Scene* scene, GameObject* parent);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene* OwnerScene() const { return scene; }
    GameObject* Parent() const { return parent; }

    bool ActiveSelf() const { return active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyed; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectComponents<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The first live component here or below, inactive objects included, that `match` turns into a
    // non-null pointer: GetComponentInChildren<T>(true) for code that knows only components.
    void* FindInChildren(void* (*match)(Component&)) const;

    GameObject& CreateChild(std::string childName);
    GameObject* FindChild(std::string_view childName) const;  // direct children; "a/b" walks a path
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    void SetParent(GameObject* newParent);  // nullptr makes it a root of its scene
    // Place among the siblings (the parent's children, or the scene's roots); later ones draw on top.
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);  // clamped to the last place

    // Marks the object (and its subtree) for destruction at the end of the frame.
    void Destroy();

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool becameActive);
    void RunAwakeAndEnable(Component& c);
    void MarkDestroyed();
    void NotifyDestroy();
    void CollectLiveComponents(std::vector<Component*>& out) const;
    void MarkChanged() const;
    template <class T>
    void CollectComponents(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) out.push_back(t);
        for (auto& child : children) child->CollectComponents(out, includeInactive);
    }

    std::string name;
    Scene* scene;
    GameObject* parent;
    Transform transform;
    bool active = true;
    bool destroyed = false;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
};

}  // namespace Platform
