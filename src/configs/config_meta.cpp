// The "_meta" block a config value carries: cut out of the text and read.

#include "configs/config_cache.h"

#include <nlohmann/json.hpp>

#include "configs/config_json.h"
#include "configs/text_util.h"
#include "platform/util.h"

namespace Corvid::Configs {

namespace {

// A missing or null member leaves the field empty, while a member that is not a string raises the
// library's type error.
void ReadOptionalText(const Json& object, std::string_view name, std::optional<std::string>& field) {
    const Json* member = FindMember(object, name);
    if (!member || member->is_null()) return;
    field = member->get<std::string>();
}

ConfigMeta MetaFromJson(const Json& j) {
    if (!j.is_object()) throw std::invalid_argument("The meta block is not a JSON object");
    ConfigMeta meta;
    ReadOptionalText(j, "type", meta.type);
    ReadMember(j, "priority", meta.priority);
    ReadOptionalText(j, "appVersion", meta.appVersion);
    ReadOptionalText(j, "abTestName", meta.abTestName);
    ReadOptionalText(j, "abVariant", meta.abVariant);
    return meta;
}

}  // namespace

// Without the marker the text comes back unchanged with default meta. Otherwise the first balanced
// brace block after it is parsed and removed together with the marker: `_meta:{"priority":2}[1,2]`
// has its block at 6 to 19 and yields priority 2 and `[1,2]`.
Config MetaExtractor::SplitConfig(const std::string& text) const {
    auto i = text.find("_meta");
    if (i == std::string::npos) return {ConfigMeta{}, text};
    size_t start = std::string::npos, end = std::string::npos;
    int depth = 0;
    for (size_t at = i; at < text.size(); ++at) {
        if (text[at] == '{') {
            if (depth == 0) start = at;
            ++depth;
        } else if (text[at] == '}' && depth > 0) {
            if (--depth == 0) {
                end = at;
                break;
            }
        }
    }
    // Reached with no opening brace after the marker, or with one that is never closed.
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("Could not extract meta. \n" + Platform::Excerpt(text));
    auto metaText = text.substr(start, end - start + 1);
    Platform::CheckJsonDepth(metaText);
    auto meta = MetaFromJson(Json::parse(metaText));
    std::string value = text;
    value.erase(start, end - start + 1);
    size_t cut = 5;
    // The block lies behind the marker, so erasing it first keeps `i` valid. A colon right after
    // the five marker characters goes too, which makes the cut six.
    if (i + 5 < value.size() && value[i + 5] == ':') cut = 6;
    value.erase(i, cut);
    return {std::move(meta), std::move(value)};
}

}  // namespace Corvid::Configs
