#pragma once
// Settings assets: designer-authored records stored as JSON under resources/Settings/<ClassName>.json,
// each with a nlohmann from_json next to its struct. Only the declarations of the JSON library are
// needed here: parsing and its errors stay in resource_settings.cpp, and the asset's own from_json is
// found next to its struct where the asset is loaded.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/di/container.h"

namespace Platform {

class Resources;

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

// Parses the text at `path` and hands it to `read`; a missing or malformed asset is a SettingsLoadError.
void ReadSettingsAsset(const Resources& resources, const std::string& path,
                       const std::function<void(const nlohmann::json&)>& read);

template <class T>
std::shared_ptr<T> LoadSettingsAsset(const Resources& resources, const std::string& path) {
    auto asset = std::make_shared<T>();
    ReadSettingsAsset(resources, path, [&asset](const nlohmann::json& json) { from_json(json, *asset); });
    return asset;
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
