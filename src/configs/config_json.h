#pragma once
// How config texts map onto records: object members to fields of the same name (exact first, then
// ignoring letter case), members without a field ignored, null members leaving the field as it was,
// enumerations by member name (a number is accepted as well).
//
//   struct ScoreConfig { std::map<HitResult, int> ScorePerHit; };
//   CORVID_CONFIG_JSON(ScoreConfig, ScorePerHit)
//
//   enum class HitResult { Push, Destroy, Divide };
//   CORVID_CONFIG_ENUM(HitResult, {HitResult::Push, "Push"}, {HitResult::Destroy, "Destroy"}, ...)
//
// Maps keyed by an enumeration read JSON objects whose member names are the enumeration's names.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Corvid::Configs {

using Json = nlohmann::json;

// The member `name` of `object`: exact match first, otherwise the first one equal ignoring case.
const Json* FindMember(const Json& object, std::string_view name);

// Reads `field` from the member `name` when present and not null.
template <class T>
void ReadMember(const Json& object, std::string_view name, T& field) {
    if (!object.is_object()) throw std::invalid_argument("Expected a JSON object for " + std::string(name));
    const Json* member = FindMember(object, name);
    if (!member || member->is_null()) return;
    member->get_to(field);
}

template <class T>
void WriteMember(Json& object, const char* name, const T& field) {
    object[name] = field;
}

// The name table of an enumeration declared with CORVID_CONFIG_ENUM, found by argument lookup.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) { CorvidEnumNames(e); };

template <NamedEnum E>
const auto& EnumTable() {
    return CorvidEnumNames(static_cast<E*>(nullptr));
}

template <NamedEnum E>
bool EnumFromName(const std::string& text, E& out) {
    for (auto& [value, name] : EnumTable<E>())
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

template <NamedEnum E>
E EnumFromJson(const Json& j) {
    if (j.is_number_integer()) return static_cast<E>(j.get<long long>());
    E value{};
    if (j.is_string() && EnumFromName(j.get_ref<const std::string&>(), value)) return value;
    throw std::invalid_argument("Unknown enumeration value " + j.dump());
}

template <NamedEnum E>
std::string EnumToName(E value) {
    for (auto& [v, name] : EnumTable<E>())
        if (v == value) return name;
    return std::to_string(static_cast<long long>(value));
}

// A place declared as a base class receives the concrete record its "$type" member names
// ("Full.Class.Name, Library"), looked up in a closed table; a name outside it is an error, never a
// lookup of arbitrary classes. Declare the table next to the base class, in its namespace:
//
//   inline const Corvid::Configs::KnownTypes<Reward>& CorvidKnownTypes(Reward*) {
//       static const auto types = Corvid::Configs::KnownTypes<Reward>()
//           .Add<CoinReward>("Orvane.Splotter.CoinReward, Game.Splotter")
//           .Add<SkinReward>("Orvane.Splotter.SkinReward, Game.Splotter");
//       return types;
//   }
//
// and std::shared_ptr<Reward> members then read through it. Without "$type" the declared class is
// made, if it can be.
template <class Base>
class KnownTypes {
public:
    template <class Derived>
    KnownTypes& Add(std::string typeName) {
        static_assert(std::is_base_of_v<Base, Derived>, "A known type must derive from the declared one");
        entries.push_back({std::move(typeName), [](const Json& j) -> std::shared_ptr<Base> {
                               auto object = std::make_shared<Derived>();
                               j.get_to(*object);
                               return object;
                           }});
        return *this;
    }

    std::shared_ptr<Base> Read(const Json& j) const {
        if (j.is_null()) return nullptr;
        if (!j.is_object()) throw std::invalid_argument("Expected a JSON object, got " + j.dump());
        auto type = j.find("$type");
        if (type == j.end()) {
            if constexpr (std::is_abstract_v<Base> || !std::is_default_constructible_v<Base>) {
                throw std::invalid_argument("A \"$type\" member is needed to read this object");
            } else {
                auto object = std::make_shared<Base>();
                j.get_to(*object);
                return object;
            }
        }
        if (!type->is_string()) throw std::invalid_argument("\"$type\" must be a text");
        const auto& name = type->get_ref<const std::string&>();
        for (auto& entry : entries)
            if (entry.name == name) return entry.read(j);
        throw std::invalid_argument("Unknown \"$type\" " + name);
    }

private:
    struct Entry {
        std::string name;
        std::function<std::shared_ptr<Base>(const Json&)> read;
    };
    std::vector<Entry> entries;
};

template <class Base>
concept Polymorphic = requires(Base* base) { CorvidKnownTypes(base); };

}  // namespace Corvid::Configs

// Enumerations by name, for config records and stored preferences. Declare next to the enumeration,
// in its namespace.
#define CORVID_CONFIG_ENUM(EnumType, ...)                                                           \
    inline const std::vector<std::pair<EnumType, const char*>>& CorvidEnumNames(EnumType*) {        \
        static const std::vector<std::pair<EnumType, const char*>> table = {__VA_ARGS__};          \
        return table;                                                                               \
    }                                                                                               \
    inline void from_json(const ::nlohmann::json& j, EnumType& e) {                                 \
        e = ::Corvid::Configs::EnumFromJson<EnumType>(j);                                           \
    }                                                                                               \
    inline void to_json(::nlohmann::json& j, const EnumType& e) { j = ::Corvid::Configs::EnumToName(e); }

#define CORVID_CONFIG_JSON_READ_ONE(field) ::Corvid::Configs::ReadMember(j, #field, value.field);
#define CORVID_CONFIG_JSON_WRITE_ONE(field) ::Corvid::Configs::WriteMember(j, #field, value.field);

// from_json and to_json for a plain record, member by member. Declare in the record's namespace.
#define CORVID_CONFIG_JSON(Type, ...)                                                              \
    inline void from_json(const ::nlohmann::json& j, Type& value) {                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_CONFIG_JSON_READ_ONE, __VA_ARGS__))        \
    }                                                                                              \
    inline void to_json(::nlohmann::json& j, const Type& value) {                                  \
        j = ::nlohmann::json::object();                                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_CONFIG_JSON_WRITE_ONE, __VA_ARGS__))       \
    }

namespace nlohmann {
// Shared pointers to a class with a known-types table read through it.
template <class Base>
struct adl_serializer<std::shared_ptr<Base>, std::enable_if_t<::Corvid::Configs::Polymorphic<Base>>> {
    static void from_json(const json& j, std::shared_ptr<Base>& out) {
        out = CorvidKnownTypes(static_cast<Base*>(nullptr)).Read(j);
    }
};

// Maps keyed by a named enumeration read and write JSON objects whose member names are the names.
template <class E, class V>
struct adl_serializer<std::map<E, V>, std::enable_if_t<::Corvid::Configs::NamedEnum<E>>> {
    static void from_json(const json& j, std::map<E, V>& out) {
        if (!j.is_object()) throw std::invalid_argument("Expected a JSON object keyed by names, got " + j.dump());
        out.clear();
        for (auto& [name, value] : j.items()) {
            E key{};
            if (!::Corvid::Configs::EnumFromName(name, key))
                throw std::invalid_argument("Unknown enumeration name " + name);
            out[key] = value.template get<V>();
        }
    }
    static void to_json(json& j, const std::map<E, V>& in) {
        j = json::object();
        for (auto& [key, value] : in) j[::Corvid::Configs::EnumToName(key)] = value;
    }
};
}  // namespace nlohmann
