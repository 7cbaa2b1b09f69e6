#pragma once
// The root of every level area (the object tree with the level's target, weapon and scenery), and
// where area templates come from.

#include <memory>
#include <string>
#include <vector>

#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Levels {

class Area final : public Platform::Component {
public:
    std::string AreaId = "Area_";
};

// An authored area object tree that can be instantiated.
class AreaTemplate {
public:
    virtual ~AreaTemplate() = default;
    // The new root object under `parent`, its components injected from `container`.
    virtual Platform::GameObject& Instantiate(Platform::Transform& parent, Platform::DiContainer& container) const = 0;
};

// Area templates by resource path, and the ids of every shipped area (for the validator).
class IAreaTemplateSource {
public:
    virtual ~IAreaTemplateSource() = default;
    virtual std::shared_ptr<const AreaTemplate> Load(const std::string& resourcePath) = 0;  // nullptr: none
    virtual std::vector<std::string> ShippedAreaIds() = 0;  // the AreaId of each template, in folder order
};

// Area ids arrive through remote config and become a resource path or a scene name, so only plain
// ids are accepted: letters, digits, "_" and "-", and never one of the program's own scenes.
bool IsAcceptableAreaId(const std::string& areaId);

// std::invalid_argument "Area with id " + id + " wasn't found".
[[noreturn]] void ThrowAreaNotFound(const std::string& areaId);

inline constexpr const char* AreasDirectory = "Areas";

}  // namespace Orvane::Levels
