#include "saves/model.h"

namespace Corvid::Saves {

// Fills both serialization versions from JSON, taking 8 for a member that is absent.
void from_json(const nlohmann::json& json, SerializationVersion& value) {
    value.currentVersion = json.value("currentVersion", 8);
    value.minimumVersion = json.value("minimumVersion", 8);
}

}  // namespace Corvid::Saves
