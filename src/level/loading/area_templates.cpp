/*
 * Turns JSON texts from the resources into area templates and reads area ids out of them. Load
 * wraps one parsed document in a template that can be instantiated repeatedly, while
 * ShippedAreaIds scans the whole folder and builds no objects.
 */
#include "level/loading/area_templates.h"

#include <nlohmann/json.hpp>

#include "platform/di.h"

namespace Orvane::Levels {
namespace {

class JsonAreaTemplate final : public AreaTemplate {
public:
    JsonAreaTemplate(const Platform::TemplateBuilder& builder, nlohmann::json document)
        : builder(builder), document(std::move(document)) {}

    Platform::GameObject& Instantiate(Platform::Transform& parent, Platform::DiContainer& container) const override {
        auto& owner = parent.Owner();
        auto& root = builder.Instantiate(document, *owner.OwnerScene(), &owner);
        // Injection follows the build, when the whole tree exists and components in child objects
        // can be reached as well.
        Platform::InjectGameObject(container, root);
        return root;
    }

private:
    // Borrowed, so the builder must outlive every template, including those a level parent keeps
    // in its cache.
    const Platform::TemplateBuilder& builder;
    nlohmann::json document;
};

}  // namespace

std::shared_ptr<const AreaTemplate> ResourceAreaTemplates::Load(const std::string& resourcePath) {
    auto text = resources.LoadText(resourcePath);
    if (!text) return nullptr;
    auto document = nlohmann::json::parse(*text, nullptr, false);
    // A missing text gives nullptr and a malformed one throws, so callers can tell the two apart.
    if (document.is_discarded() || !document.is_object()) throw Platform::TemplateError("Area template " + resourcePath + " is not a JSON object");
    return std::make_shared<JsonAreaTemplate>(builder, std::move(document));
}

std::vector<std::string> ResourceAreaTemplates::ShippedAreaIds() {
    std::vector<std::string> ids;
    for (auto& name : resources.List(AreasDirectory)) {
        auto text = resources.LoadText(std::string(AreasDirectory) + "/" + name);
        if (!text) continue;
        auto document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_discarded()) continue;
        // Duplicate ids are kept on purpose: the validator needs them to report several matches.
        if (auto id = AreaIdOf(document)) ids.push_back(*id);
    }
    return ids;
}

// Searches depth first, an object's own components before its children. An Area without an AreaId
// yields "Area_", the same default as the component's field.
std::optional<std::string> ResourceAreaTemplates::AreaIdOf(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (auto& component : *components)
            if (component.value("type", "") == "Area") return component.value("AreaId", std::string("Area_"));
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (auto& child : *children)
            if (auto id = AreaIdOf(child)) return id;
    return std::nullopt;
}

}  // namespace Orvane::Levels
