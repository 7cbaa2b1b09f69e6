#pragma once
// Templates: object trees with components and field values, authored as JSON in the resources and
// built through a registry that maps a component type name to a factory and its field setters.
//
//   registry.Register<LoadingAnimation>("LoadingAnimation")
//       .Field("animationDelay", &LoadingAnimation::animationDelay)
//       .Ref("loadingText", &LoadingAnimation::loadingText);
//
// An object:
//   {"name": "Title", "active": true, "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": 2,
//    "components": [{"type": "Text", "text": "Hello", "color": "#FFCC00"}],
//    "children": [ ...objects... ],
//    "template": "Templates/Button"}        // optional: that template's object, with these keys over
//                                           // its own and these components and children added to its
// A scene is {"objects": [ ...objects... ]}.
//
// References ("Ref" fields) are object paths from the roots of what is being built ("Canvas/Title"),
// resolved once every object exists, to the first component of the field's type on that object.
// Components wake only after all fields and references are set (a scene's when the scene wakes, an
// instantiated template's when it is complete). Unknown types and fields are
// authoring errors: they raise TemplateError naming the object and the field.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"

namespace Platform {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a build is working on: its root objects (for paths) and the work left until every object exists.
class TemplateContext {
public:
    GameObject* Find(std::string_view path) const;
    void Defer(std::function<void()> step) { deferred.push_back(std::move(step)); }

private:
    friend class TemplateBuilder;
    std::vector<GameObject*> roots;
    std::vector<std::function<void()>> deferred;
};

// Reads a field value: numbers, strings, bools, enumerations with from_json, glm vectors as arrays,
// colours (vec4) also as "#RRGGBB[AA]". Only declarations of the JSON library are seen here, so a
// unit that registers a plain field includes <nlohmann/json.hpp> itself: the general form reads
// through the JSON type as a template parameter, instantiated where the full library is at hand.
template <class M, class Json>
void ReadField(const Json& j, M& out) {
    j.get_to(out);
}
void ReadField(const nlohmann::json& j, glm::vec2& out);
void ReadField(const nlohmann::json& j, glm::vec3& out);
void ReadField(const nlohmann::json& j, glm::vec4& out);
std::string ReadPath(const nlohmann::json& j);                // an object path of a Ref field
std::vector<std::string> ReadPaths(const nlohmann::json& j);  // the paths of a RefList field

class ComponentRegistry {
public:
    using Setter = std::function<void(Component&, const nlohmann::json&, TemplateContext&)>;
    using Factory = std::function<std::unique_ptr<Component>(const nlohmann::json& fields)>;
    // Adds a component and fills every field itself, for types that bring their own JSON reader.
    using Adder = std::function<Component&(GameObject&, const nlohmann::json& fields)>;

    template <class T>
    class TypeBuilder {
    public:
        TypeBuilder(ComponentRegistry& registry, std::string type) : registry(registry), type(std::move(type)) {}

        template <class M>
        TypeBuilder& Field(const std::string& name, M T::*member) {
            return Set(name, [member](T& c, const nlohmann::json& j, TemplateContext&) { ReadField(j, c.*member); });
        }
        TypeBuilder& Set(const std::string& name, std::function<void(T&, const nlohmann::json&, TemplateContext&)> set) {
            registry.types.at(type).setters[name] = [set](Component& c, const nlohmann::json& j, TemplateContext& ctx) {
                set(static_cast<T&>(c), j, ctx);
            };
            return *this;
        }
        // An object path; the field gets the first C on that object.
        template <class C>
        TypeBuilder& Ref(const std::string& name, C* T::*member) {
            return Set(name, [member, name](T& c, const nlohmann::json& j, TemplateContext& ctx) {
                auto path = ReadPath(j);
                ctx.Defer([&c, &ctx, member, path, name] { c.*member = &ComponentAt<C>(ctx, path, name); });
            });
        }
        template <class C>
        TypeBuilder& RefList(const std::string& name, std::vector<C*> T::*member) {
            return Set(name, [member, name](T& c, const nlohmann::json& j, TemplateContext& ctx) {
                auto paths = ReadPaths(j);
                ctx.Defer([&c, &ctx, member, paths, name] {
                    for (auto& path : paths) (c.*member).push_back(&ComponentAt<C>(ctx, path, name));
                });
            });
        }
        TypeBuilder& ObjectRef(const std::string& name, GameObject* T::*member) {
            return Set(name, [member, name](T& c, const nlohmann::json& j, TemplateContext& ctx) {
                auto path = ReadPath(j);
                ctx.Defer([&c, &ctx, member, path, name] { c.*member = &ObjectAt(ctx, path, name); });
            });
        }
        TypeBuilder& ObjectRefList(const std::string& name, std::vector<GameObject*> T::*member) {
            return Set(name, [member, name](T& c, const nlohmann::json& j, TemplateContext& ctx) {
                auto paths = ReadPaths(j);
                ctx.Defer([&c, &ctx, member, paths, name] {
                    for (auto& path : paths) (c.*member).push_back(&ObjectAt(ctx, path, name));
                });
            });
        }
        // A field the factory reads itself.
        TypeBuilder& Ignore(const std::string& name) {
            return Set(name, [](T&, const nlohmann::json&, TemplateContext&) {});
        }

    private:
        ComponentRegistry& registry;
        std::string type;
    };

    template <class T>
    TypeBuilder<T> Register(const std::string& type) {
        static_assert(std::is_default_constructible_v<T>, "Give a factory for types without a default constructor");
        return Register<T>(type, [](const nlohmann::json&) { return std::make_unique<T>(); });
    }
    template <class T>
    TypeBuilder<T> Register(const std::string& type, std::function<std::unique_ptr<T>(const nlohmann::json&)> factory) {
        auto& entry = types[type];
        entry.adder = nullptr;
        entry.factory = [factory](const nlohmann::json& j) -> std::unique_ptr<Component> { return factory(j); };
        entry.setters.clear();
        return TypeBuilder<T>(*this, type);
    }

    void RegisterAdder(const std::string& type, Adder adder) {
        auto& entry = types[type];
        entry.factory = nullptr;
        entry.setters.clear();
        entry.adder = std::move(adder);
    }

    bool Has(std::string_view type) const { return types.find(std::string(type)) != types.end(); }
    // Adds the component described by `description` ({"type": ..., fields...}) to `object`.
    Component& AddTo(GameObject& object, const nlohmann::json& description, TemplateContext& context) const;

    template <class C>
    static C& ComponentAt(TemplateContext& ctx, const std::string& path, const std::string& field) {
        auto& object = ObjectAt(ctx, path, field);
        if (auto* c = object.GetComponent<C>()) return *c;
        throw TemplateError("Field " + field + ": object " + path + " has no component of the wanted type");
    }
    static GameObject& ObjectAt(TemplateContext& ctx, const std::string& path, const std::string& field);

private:
    struct Entry {
        Factory factory;
        Adder adder;
        std::map<std::string, Setter, std::less<>> setters;
    };
    std::map<std::string, Entry, std::less<>> types;
};

class TemplateBuilder {
public:
    TemplateBuilder(const ComponentRegistry& registry, const Resources& resources) : registry(registry), resources(resources) {}

    // The objects of a scene document into `scene` (which is being built, so nothing wakes yet).
    void BuildScene(const nlohmann::json& document, Scene& scene) const;
    // A template from the resources ("Templates/Ball") as a new object under `parent` (a root of
    // `scene` when null). Its components wake once it is complete.
    GameObject& Instantiate(std::string_view path, Scene& scene, GameObject* parent = nullptr) const;
    GameObject& Instantiate(const char* path, Scene& scene, GameObject* parent = nullptr) const {
        return Instantiate(std::string_view(path), scene, parent);  // a literal is a path, not JSON text
    }
    GameObject& Instantiate(const nlohmann::json& object, Scene& scene, GameObject* parent = nullptr) const;

    // Registers `sceneName` with the scene manager, built from the resource "Scenes/" + sceneName.
    void RegisterScene(SceneManager& scenes, const std::string& sceneName) const;

    nlohmann::json Load(std::string_view path) const;

private:
    GameObject& Build(const nlohmann::json& object, Scene& scene, GameObject* parent, TemplateContext& context, int depth,
                      bool* heldActive) const;
    void Finish(TemplateContext& context) const;

    const ComponentRegistry& registry;
    const Resources& resources;
};

}  // namespace Platform
