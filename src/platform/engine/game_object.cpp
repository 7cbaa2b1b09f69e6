/*
 * Keeps the tree of game objects, works out world transforms by walking up it, and calls the
 * components' life-cycle methods. Objects own their children and components, while the links to
 * parent, scene and owner are plain pointers. Changes to the tree or to what is active go through
 * MarkChanged, which tells the scene that the engine's update list is out of date. Destruction has
 * two stages: Destroy only flags the subtree, and NotifyDestroy later makes the final calls.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/scene.h"

namespace Platform {

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position x =
// 10, a point at x = 1 lands at 12.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

// Nothing is cached, so each call multiplies matrices all the way up to the root. Under a parent
// at x = 5 with scale 2, a local x of 3 is 11 in the world.
glm::mat4 Transform::WorldMatrix() const {
    auto* p = Parent();
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const { return glm::vec3(WorldMatrix()[3]); }

// Combines the rotations themselves instead of taking them out of the matrix, so scale does not
// enter into it.
glm::quat Transform::Rotation() const {
    auto* p = Parent();
    return p ? p->Rotation() * localRotation : localRotation;
}

void Transform::SetPosition(const glm::vec3& world) {
    auto* p = Parent();
    // Undoes the parent's matrix: world x = 11 under a parent at 5 with scale 2 is stored as 3.
    // The matrix must be invertible, so no ancestor may have a zero scale on an axis.
    localPosition = p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    auto* p = Parent();
    localRotation = p ? glm::inverse(p->Rotation()) * world : world;
}

Transform* Transform::Parent() const {
    auto* p = owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (owner) owner->MarkChanged();
    // On an inactive object only the flag changes; OnEnable follows when the object becomes
    // active.
    if (!owner || !owner->ActiveInHierarchy() || destroyed) return;
    if (value) {
        // May also run Awake, for a component that was disabled when its object first became
        // active and was therefore passed over.
        owner->RunAwakeAndEnable(*this);
    } else {
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled && !destroyed && owner && owner->ActiveInHierarchy(); }

GameObject::GameObject(std::string name, Scene* scene, GameObject* parent)
    : name(std::move(name)), scene(scene), parent(parent), transform(*this) {}

// Makes no life-cycle calls itself. OnDisable and OnDestroy come from NotifyDestroy, which has to
// run before the object is freed.
GameObject::~GameObject() = default;

void GameObject::MarkChanged() const {
    if (scene) scene->MarkChanged();
}

void GameObject::CollectLiveComponents(std::vector<Component*>& out) const {
    if (!active || destroyed) return;  // callers start at roots, so the parents are active
    for (auto& c : components)
        if (c->enabled && !c->destroyed) out.push_back(c.get());
    for (auto& child : children) child->CollectLiveComponents(out);
}

// Ignores the destroyed flag: an object marked by Destroy still counts as active, which
// NotifyDestroy needs to decide on OnDisable.
bool GameObject::ActiveInHierarchy() const {
    for (auto* o = this; o; o = o->parent)
        if (!o->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    MarkChanged();
    bool wasActive = ActiveInHierarchy();
    active = value;
    bool isActive = ActiveInHierarchy();
    // Under an inactive parent both values are false, so only the flag changes and no component is
    // called; the parent's own activation reaches this object later.
    if (wasActive != isActive) PropagateActive(isActive);
}

void GameObject::PropagateActive(bool becameActive) {
    if (destroyed) return;
    // Walks by index because the calls below may add components or children, and a growing vector
    // would invalidate iterators.
    for (size_t i = 0; i < components.size(); ++i) {
        auto& c = *components[i];
        if (!c.enabled || c.destroyed) continue;
        if (becameActive) {
            RunAwakeAndEnable(c);
        } else {
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->active) children[i]->PropagateActive(becameActive);  // an inactive child stays as it was
}

void GameObject::RunAwakeAndEnable(Component& c) {
    if (!c.awoken) {
        // Set before the call, so an Awake that switches its own object or component off and on
        // does not run Awake again.
        c.awoken = true;
        c.Awake();
    }
    // Checked afresh, since Awake may have disabled the component or deactivated the object. A
    // component attached while disabled gets Awake but not OnEnable.
    if (c.enabled && !c.destroyed && ActiveInHierarchy()) c.OnEnable();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    MarkChanged();
    auto& ref = *component;
    components.push_back(std::move(component));
    // While the scene is being built the component stays asleep until the scene's WakeAll. The
    // owner is already set, so Awake can use Owner() and its siblings.
    if (ActiveInHierarchy() && !destroyed && !(scene && scene->IsBuilding())) RunAwakeAndEnable(ref);
    return ref;
}

GameObject& GameObject::CreateChild(std::string childName) {
    MarkChanged();
    children.push_back(std::make_unique<GameObject>(std::move(childName), scene, this));
    return *children.back();
}

void* GameObject::FindInChildren(void* (*match)(Component&)) const {
    for (auto& c : components)
        if (void* found = c->destroyed ? nullptr : match(*c)) return found;
    for (auto& child : children)
        if (void* found = child->FindInChildren(match)) return found;
    return nullptr;
}

// "a/b" looks for "a" here and "b" below it. If the first child named "a" has no "b", the next
// child named "a" is tried.
GameObject* GameObject::FindChild(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& child : children) {
        if (child->destroyed || child->name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (auto* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The local transform is kept, so the world position shifts: local x = 3 moved from a parent at 5
// to one at 10 goes from 8 to 13, without scale or rotation. The object becomes the last sibling.
// newParent must lie outside this object's own subtree, or the object would end up owning itself.
void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent) return;
    std::unique_ptr<GameObject> self;
    auto& siblings = parent ? parent->children : scene->roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            siblings.erase(it);
            break;
        }
    }
    if (!self) return;
    MarkChanged();
    parent = newParent;
    if (newParent) {
        scene = newParent->scene;
        newParent->children.push_back(std::move(self));
    } else {
        scene->roots.push_back(std::move(self));
    }
    MarkChanged();  // the new scene's too
}

size_t GameObject::SiblingIndex() const {
    auto& siblings = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return siblings.size();
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& siblings = parent ? parent->children : scene->roots;
    const size_t from = SiblingIndex();
    // An object not found in its list gets size() as its index and stops here; this also keeps
    // size() - 1 below from wrapping on an empty list.
    if (from >= siblings.size()) return;
    index = std::min(index, siblings.size() - 1);
    if (index == from) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index is the final place, counted after removal: moving A to 2 in A, B, C, D gives B, C,
    // A, D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    MarkChanged();  // update and draw order follow the tree
}

// Sets only the objects' flags; the components' own flags stay clear until NotifyDestroy, so
// pointers to them keep working for the rest of the frame.
void GameObject::Destroy() {
    if (destroyed) return;
    MarkDestroyed();
    MarkChanged();
    if (scene) scene->ScheduleCleanup();
}

void GameObject::MarkDestroyed() {
    destroyed = true;
    for (auto& child : children) child->MarkDestroyed();
}

void GameObject::NotifyDestroy() {
    // Children go first, so their OnDestroy still finds the parent's components alive.
    for (auto& child : children) child->NotifyDestroy();
    bool wasActive = ActiveInHierarchy();
    for (auto& c : components) {
        if (c->destroyed) continue;
        if (wasActive && c->enabled && c->awoken) c->OnDisable();
        // Set between the two calls: during OnDestroy, GetComponent no longer finds this component
        // and SetEnabled triggers no callback. One that never woke gets neither call.
        c->destroyed = true;
        if (c->awoken) c->OnDestroy();
    }
}

}  // namespace Platform
