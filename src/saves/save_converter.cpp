/*
 * Upgrades a loaded save's JSON in place by running it through a list of converters sorted by goal
 * version. Each converter is tested against the JSON as its predecessors left it, so several may
 * apply in one pass. The version a dropping converter met is handed back to the caller.
 */
#include "saves/save_converter.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/log.h"
#include "saves/save_parser.h"

namespace Corvid::Saves {

bool IncrementalSaveConverter::CanConvert(const SaveJson& json) const {
    auto header = json.find("header");
    if (header == json.end() || !header->is_object()) return false;
    return CanConvertFromVersion(ReadSerializationVersion(*header));
}

void IncrementalSaveConverter::Convert(SaveJson& json) const {
    json["header"]["serializationVersion"] = std::to_string(GoalVersion());
    ConvertInternal(json);
}

void SaveConverter::AddConverter(std::unique_ptr<IncrementalSaveConverter> converter) {
    auto goal = converter->GoalVersion();
    // Equal goals keep the order they were added in: adding 5 to goals 3, 5, 8 puts it after the
    // existing 5.
    auto at = std::upper_bound(converters.begin(), converters.end(), goal,
                               [](int g, const auto& c) { return g < c->GoalVersion(); });
    converters.insert(at, std::move(converter));
}

std::optional<int> SaveConverter::ConvertToLatest(std::optional<SaveJson>& json) const {
    std::optional<int> dropped;
    if (!json || !json->is_object()) return dropped;
    for (auto& owned : converters) {
        const IncrementalSaveConverter& converter = *owned;
        if (!converter.CanConvert(*json)) continue;
        // Read before Convert, which overwrites the version. CanConvert has just shown that the
        // header is an object.
        if (converter.Drops() && !dropped) dropped = ReadSerializationVersion((*json)["header"]);
        Platform::Log::Info(fmt::format("Using <color=yellow>{0}</color> to convert save into <color=green>{1}</color> version",
                                        Platform::ShortName(typeid(converter)), converter.GoalVersion()));
        converter.Convert(*json);
    }
    return dropped;
}

}  // namespace Corvid::Saves
