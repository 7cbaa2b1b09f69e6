#include "configs/config_json.h"

#include "configs/text_util.h"

namespace Corvid::Configs {

const Json* FindMember(const Json& object, std::string_view name) {
    auto exact = object.find(std::string(name));
    if (exact != object.end()) return &*exact;
    auto lower = ToLowerInvariant(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (ToLowerInvariant(it.key()) == lower) return &*it;
    return nullptr;
}

}  // namespace Corvid::Configs
