/*
 * Turns JSON descriptions into live game objects. Build merges an included template with the
 * object that names it, creates the object, adds its components through the registry and then
 * recurses into its children. Setters made by the Ref family only read their paths at that point
 * and queue the lookup in the TemplateContext, which one whole build shares. Finish runs that
 * queue once the tree is complete, so a reference may point at an object described later in the
 * JSON.
 */
#include "platform/engine/templates.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace Platform {
namespace {

constexpr int MaxTemplateDepth = 16;  // templates naming templates: stop a cycle early

template <int N>
glm::vec<N, float> ReadVector(const nlohmann::json& j) {
    // The exact size check comes first because the loop below indexes N elements without checking
    // each one.
    if (!j.is_array() || j.size() != N) throw TemplateError("Expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = j[static_cast<size_t>(i)].get<float>();
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw TemplateError(std::string("Not a hex digit: ") + c);
}

}  // namespace

// A value that is not a string raises the JSON library's own exception, which AddTo turns into a
// TemplateError naming the object and field.
std::string ReadPath(const nlohmann::json& j) { return j.get<std::string>(); }
std::vector<std::string> ReadPaths(const nlohmann::json& j) { return j.get<std::vector<std::string>>(); }

void ReadField(const nlohmann::json& j, glm::vec2& out) { out = ReadVector<2>(j); }
void ReadField(const nlohmann::json& j, glm::vec3& out) { out = ReadVector<3>(j); }
void ReadField(const nlohmann::json& j, glm::vec4& out) {
    if (!j.is_string()) {
        out = ReadVector<4>(j);
        return;
    }
    auto text = j.get<std::string>();
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
        throw TemplateError("Colours are \"#RRGGBB\" or \"#RRGGBBAA\", got " + text);
    float channels[4] = {0, 0, 0, 1};
    // Runs three times for 7 characters and four times for 9, so "#RRGGBB" keeps the alpha of 1
    // set above. "#FFCC00" gives 255/255 = 1, 204/255 = 0.8 and 0.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
        channels[i] = static_cast<float>(HexDigit(text[1 + i * 2]) * 16 + HexDigit(text[2 + i * 2])) / 255.0f;
    out = {channels[0], channels[1], channels[2], channels[3]};
}

GameObject* TemplateContext::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    // Several roots may share a name. When the rest of the path is not found under one of them,
    // the search goes on to the next.
    for (auto* root : roots) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root;
        if (auto* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject& ComponentRegistry::ObjectAt(TemplateContext& ctx, const std::string& path, const std::string& field) {
    if (auto* object = ctx.Find(path)) return *object;
    throw TemplateError("Field " + field + " refers to " + path + ", which is not an object of this template");
}

Component& ComponentRegistry::AddTo(GameObject& object, const nlohmann::json& description, TemplateContext& context) const {
    auto type = description.at("type").get<std::string>();
    auto it = types.find(type);
    if (it == types.end()) throw TemplateError("Object " + object.Name() + ": unknown component type " + type);
    // An adder creates the component and reads all its fields itself, so the setters below are not
    // consulted.
    if (it->second.adder) {
        try {
            return it->second.adder(object, description);
        } catch (const std::exception& e) {
            throw TemplateError("Object " + object.Name() + ": " + type + ": " + e.what());
        }
    }
    // The component is attached before its fields are set. It must not wake here, which is why
    // Build keeps an instantiated object inactive until the end.
    auto& component = object.AddComponent(it->second.factory(description));
    for (auto& [key, value] : description.items()) {
        if (key == "type") continue;
        auto setter = it->second.setters.find(key);
        if (setter == it->second.setters.end())
            throw TemplateError("Object " + object.Name() + ": " + type + " has no field " + key);
        try {
            setter->second(component, value, context);
        } catch (const nlohmann::json::exception& e) {
            throw TemplateError("Object " + object.Name() + ": field " + type + "." + key + ": " + e.what());
        }
    }
    return component;
}

nlohmann::json TemplateBuilder::Load(std::string_view path) const {
    auto text = resources.LoadText(path);
    if (!text) throw TemplateError("Template not found: " + std::string(path));
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw TemplateError("Template " + std::string(path) + " is not valid JSON: " + e.what());
    }
}

GameObject& TemplateBuilder::Build(const nlohmann::json& object, Scene& scene, GameObject* parent, TemplateContext& context,
                                   int depth, bool* heldActive) const {
    // Depth grows with each template inclusion, not with each level of children, so deep
    // hierarchies are fine. A template that includes itself through a child is still caught,
    // because children inherit the depth.
    if (depth > MaxTemplateDepth) throw TemplateError("Templates nest too deeply (a template includes itself?)");
    if (object.contains("template")) {
        auto path = object["template"].get<std::string>();
        auto base = Load(path);
        // The including object's own keys win over the template's; its components and children
        // are added after the template's.
        for (auto& [key, value] : object.items()) {
            // The base may have a "template" key of its own. Skipping ours keeps that one, so the
            // recursive call follows the chain instead of loading the same template again.
            if (key == "template") continue;
            if ((key == "components" || key == "children") && base.contains(key))
                for (auto& item : value) base[key].push_back(item);
            else base[key] = value;
        }
        auto& made = Build(base, scene, parent, context, depth + 1, heldActive);
        // The included template's own references name paths from its root, as they do when it is
        // instantiated alone.
        if (parent) context.roots.push_back(&made);
        return made;
    }
    auto name = object.value("name", std::string("GameObject"));
    auto& made = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    if (!parent) context.roots.push_back(&made);
    bool active = object.value("active", true);
    // A held object stays inactive while it is built, so none of its components wake half-made.
    if (heldActive) *heldActive = active;
    if (!active || heldActive) made.SetActive(false);

    auto& transform = made.GetTransform();
    try {
        if (object.contains("position")) transform.localPosition = ReadVector<3>(object["position"]);
        // Angles are authored in degrees: [0, 90, 0] becomes a quarter turn about y.
        if (object.contains("rotation")) transform.localRotation = glm::quat(glm::radians(ReadVector<3>(object["rotation"])));
        if (object.contains("scale")) {
            auto& s = object["scale"];
            transform.localScale = s.is_number() ? glm::vec3(s.get<float>()) : ReadVector<3>(s);
        }
    } catch (const std::exception& e) {
        throw TemplateError("Object " + name + ": " + e.what());
    }
    for (auto& component : object.value("components", nlohmann::json::array())) registry.AddTo(made, component, context);
    // Children get no heldActive: the inactive root above them already holds the whole tree back.
    for (auto& child : object.value("children", nlohmann::json::array())) Build(child, scene, &made, context, depth, nullptr);
    return made;
}

void TemplateBuilder::Finish(TemplateContext& context) const {
    // Steps run in the order they were queued. They hold references to the context and to
    // components, so they must run while both are alive.
    for (size_t i = 0; i < context.deferred.size(); ++i) context.deferred[i]();
    context.deferred.clear();
}

void TemplateBuilder::BuildScene(const nlohmann::json& document, Scene& scene) const {
    TemplateContext context;
    // All objects share one context, so a reference in one root can name an object under another.
    for (auto& object : document.value("objects", nlohmann::json::array())) Build(object, scene, nullptr, context, 0, nullptr);
    Finish(context);
}

GameObject& TemplateBuilder::Instantiate(std::string_view path, Scene& scene, GameObject* parent) const {
    return Instantiate(Load(path), scene, parent);
}

GameObject& TemplateBuilder::Instantiate(const nlohmann::json& object, Scene& scene, GameObject* parent) const {
    TemplateContext context;
    bool active = true;
    auto& made = Build(object, scene, parent, context, 0, &active);
    // Build adds only parentless objects to the roots, so an object placed under a parent is added
    // here, before Finish resolves paths that start with its name.
    if (parent) context.roots.push_back(&made);
    Finish(context);
    // Activation comes after Finish, so components wake with their references filled in. An object
    // authored as inactive stays so.
    if (active) made.SetActive(true);
    return made;
}

void TemplateBuilder::RegisterScene(SceneManager& scenes, const std::string& sceneName) const {
    // The JSON is loaded each time the callback runs, not at registration. The callback keeps this
    // builder's address, so the builder must outlive its use by the scene manager.
    scenes.Register(sceneName, [this, sceneName](Scene& scene) { BuildScene(Load("Scenes/" + sceneName), scene); });
}

}  // namespace Platform
