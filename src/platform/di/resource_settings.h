#pragma once
// Settings assets: designer-authored records stored as JSON under resources/Settings/<ClassName>.json,
// each with a nlohmann from_json next to its struct.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/di/container.h"
#include "platform/engine/resources.h"

namespace Platform {

// Base of every settings asset class.
struct SettingsAsset {
    virtual ~SettingsAsset() = default;
};

class SettingsLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The running engine's resources, which FromResourceSettings reads at bind time (resource_settings.cpp:
// kept out of line so that binding a settings asset does not pull in the engine).
const Resources& SettingsResources();

template <class T>
std::shared_ptr<T> LoadSettingsAsset(const Resources& resources, const std::string& path) {
    auto text = resources.LoadText(path);
    if (!text) throw SettingsLoadError(fmt::format("Settings asset not found at {0}", path));
    try {
        auto asset = std::make_shared<T>();
        nlohmann::json::parse(*text).get_to(*asset);
        return asset;
    } catch (const nlohmann::json::exception& e) {
        throw SettingsLoadError(fmt::format("Settings asset {0} is malformed: {1}", path, e.what()));
    }
}

template <class Impl>
DiContainer::Builder& DiContainer::TypedBuilder<Impl>::FromResourceSettings(const std::string& folder) {
    static_assert(std::is_base_of_v<SettingsAsset, Impl>, "Only settings assets load from resource settings");
    auto path = (folder.empty() ? std::string("Settings") : folder) + "/" + TypeName<Impl>();
    auto asset = LoadSettingsAsset<Impl>(SettingsResources(), path);
    FromInstance(std::move(asset));
    NonLazy();
    return *this;
}

}  // namespace Platform
