#pragma once
// Area templates as JSON object trees in the resources ("Areas/<id>.json"), built through the
// component registry; and the level framework's component types for that registry.

#include <optional>

#include "level/loading/area.h"
#include "platform/engine.h"

namespace Orvane::Levels {

class ResourceAreaTemplates final : public IAreaTemplateSource {
public:
    ResourceAreaTemplates(const Platform::TemplateBuilder& builder, const Platform::Resources& resources)
        : builder(builder), resources(resources) {}

    std::shared_ptr<const AreaTemplate> Load(const std::string& resourcePath) override;
    std::vector<std::string> ShippedAreaIds() override;

    // The AreaId of the first Area component in a template document, or none.
    static std::optional<std::string> AreaIdOf(const nlohmann::json& object);

private:
    const Platform::TemplateBuilder& builder;
    const Platform::Resources& resources;
};

}  // namespace Orvane::Levels
