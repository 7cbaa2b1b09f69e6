#pragma once
// Icon sets: settings assets of pictures, one per set type, loaded from "Ui/Icons/" + the set's
// class name when a module registers the set. One registry serves the whole application; it is a
// service bound in the container, so whoever shows icons takes it by injection.

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Ui {

// The set every application has: the picture shown when an icon is missing.
struct DefaultIcons final : Platform::SettingsAsset {
    std::string nullIcon;  // sprite path
};
void from_json(const nlohmann::json& j, DefaultIcons& icons);

class Icons {
public:
    explicit Icons(const Platform::Resources& resources) : resources(resources) {}

    // Loads the set's asset, replacing an earlier one; a missing or malformed asset throws
    // Platform::SettingsLoadError and leaves the registry as it was.
    template <class T>
    void Register() {
        static_assert(std::is_base_of_v<Platform::SettingsAsset, T>, "An icon set is a settings asset");
        auto asset = Platform::LoadSettingsAsset<T>(resources, "Ui/Icons/" + Platform::TypeName<T>());
        sets[std::type_index(typeid(T))] = std::move(asset);
    }
    // The registered set, or none.
    template <class T>
    std::shared_ptr<T> Get() const {
        auto it = sets.find(std::type_index(typeid(T)));
        return it == sets.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    // The missing-icon picture of the registered default set; none without one.
    const std::string* NullImage() const;

private:
    const Platform::Resources& resources;
    std::map<std::type_index, std::shared_ptr<Platform::SettingsAsset>> sets;
};

}  // namespace Orvane::Ui
