#pragma once
// Reading authored and remote JSON into plain records: members by exact name first, then ignoring
// letter case; null members leave the default in place; members nobody knows are ignored;
// enumerations by member name or by number.
//
//   void from_json(const nlohmann::json& j, LevelSettings& s) {
//       Orvane::Json::Read(j, "LevelFailDelay", s.LevelFailDelay);
//   }

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Json {

// The member called `name`, exact match preferred; nullptr when absent or null.
inline const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto exact = object.find(name);
    if (exact != object.end()) return exact->is_null() ? nullptr : &*exact;
    auto sameIgnoringCase = [name](const std::string& key) {
        return key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (auto it = object.begin(); it != object.end(); ++it)
        if (sameIgnoringCase(it.key())) return it->is_null() ? nullptr : &*it;
    return nullptr;
}

template <class T>
void Read(const nlohmann::json& object, std::string_view name, T& field) {
    if (const auto* value = Member(object, name)) value->get_to(field);
}

// An enumeration read by member name or number, written by name.
template <class E>
using EnumNames = std::vector<std::pair<E, const char*>>;

template <class E>
void ReadEnum(const nlohmann::json& j, E& value, const EnumNames<E>& names) {
    if (j.is_number_integer()) {
        value = static_cast<E>(j.get<int>());
        return;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        for (auto& [e, name] : names)
            if (text == name) {
                value = e;
                return;
            }
        throw std::invalid_argument("Unknown enumeration member \"" + text + "\"");
    }
    throw std::invalid_argument("An enumeration is a member name or a number, got " + j.dump());
}

template <class E>
void WriteEnum(nlohmann::json& j, E value, const EnumNames<E>& names) {
    for (auto& [e, name] : names)
        if (e == value) {
            j = name;
            return;
        }
    j = static_cast<int>(value);
}

}  // namespace Orvane::Json

// Declares from_json/to_json for an enumeration with the Orvane::Json rules; use in the enum's namespace.
#define ORVANE_JSON_ENUM(E, ...)                                                                      \
    inline const ::Orvane::Json::EnumNames<E>& E##JsonNames() {                                       \
        static const ::Orvane::Json::EnumNames<E> names{__VA_ARGS__};                                   \
        return names;                                                                                  \
    }                                                                                                  \
    inline void from_json(const nlohmann::json& j, E& value) { ::Orvane::Json::ReadEnum(j, value, E##JsonNames()); } \
    inline void to_json(nlohmann::json& j, E value) { ::Orvane::Json::WriteEnum(j, value, E##JsonNames()); }
