/*
 * Parses a JSON settings resource and passes it to the caller's reader, turning absent text and
 * JSON errors into one exception type.
 */
#include "platform/di/resource_settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace Platform {

const Resources& SettingsResources() { return Engine::Current().GetResources(); }

void ReadSettingsAsset(const Resources& resources, const std::string& path,
                       const std::function<void(const nlohmann::json&)>& read) {
    auto text = resources.LoadText(path);
    if (!text) throw SettingsLoadError(fmt::format("Settings asset not found at {0}", path));
    try {
        // The reader runs inside the try, so a JSON error it throws, such as a missing key, also
        // gets the path; other exceptions pass through unchanged.
        read(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
        throw SettingsLoadError(fmt::format("Settings asset {0} is malformed: {1}", path, e.what()));
    }
}

}  // namespace Platform
