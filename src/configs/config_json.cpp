#include "configs/config_json.h"

#include "configs/text_util.h"
#include "platform/util.h"

namespace Corvid::Configs {

const Json* FindMember(const Json& object, std::string_view name) {
    auto exact = object.find(std::string(name));
    if (exact != object.end()) return &*exact;
    auto lower = ToLowerInvariant(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (ToLowerInvariant(it.key()) == lower) return &*it;
    return nullptr;
}

std::string ExcerptOf(const Json& j) {
    // Dumping a large value only to cut it would be a copy of all of it; containers are named by kind.
    if (j.is_object() || j.is_array()) return std::string("a JSON ") + j.type_name();
    if (j.is_string()) {
        std::string quoted(1, '"');
        quoted.append(Platform::Excerpt(j.get_ref<const std::string&>())).push_back('"');
        return quoted;
    }
    return Platform::Excerpt(j.dump());
}

void ThrowNumberDoesNotFit(const Json& j, const char* typeName) {
    throw NumberDoesNotFit("", "the number " + ExcerptOf(j) + " does not fit " + typeName);
}

}  // namespace Corvid::Configs
