/*
 * Reads the serialization versions from settings, with 8 for a missing key, and copies them into a
 * Serialization, which later changes to the asset do not reach.
 */
#include "saves/model.h"

namespace Corvid::Saves {

void from_json(const nlohmann::json& json, SerializationVersion& value) {
    value.currentVersion = json.value("currentVersion", 8);
    value.minimumVersion = json.value("minimumVersion", 8);
}

std::unique_ptr<Serialization> MakeSerialization(Platform::DiContainer& container) {
    auto& asset = container.Resolve<SerializationVersion>();
    return std::make_unique<Serialization>(Serialization{asset.currentVersion, asset.minimumVersion});
}

}  // namespace Corvid::Saves
