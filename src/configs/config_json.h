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

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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

// A JSON number that does not fit the place it is read into; the members it was read through are
// named in front, outermost first.
class NumberDoesNotFit : public std::invalid_argument {
public:
    NumberDoesNotFit(const std::string& path, const std::string& detail)
        : std::invalid_argument(path.empty() ? detail : path + ": " + detail), Path(path), Detail(detail) {}
    std::string Path;    // "Outer.Inner", empty when read outside any member
    std::string Detail;  // what did not fit
};
[[noreturn]] void ThrowNumberDoesNotFit(const Json& j, const char* typeName);

// A JSON number as an arithmetic value. Numbers come from outside: one that does not fit (out of
// range, not finite, a fraction for an integer) is an error of that value, never a conversion the
// language leaves undefined.
template <class T>
T NumberFromJson(const Json& j) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!j.is_number()) return j.get<T>();  // the library's type error
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            if (auto v = j.get<std::uint64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
        } else if (j.is_number_integer()) {
            if (auto v = j.get<std::int64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
        } else {
            // Both bounds are powers of two, exact as doubles.
            double v = j.get<double>();
            if (std::isfinite(v) && v == std::trunc(v) && v >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                return static_cast<T>(v);
        }
        ThrowNumberDoesNotFit(j, std::is_signed_v<T> ? "a signed integer of its size" : "an unsigned integer of its size");
    } else {
        double v = j.get<double>();
        if (std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max())) return static_cast<T>(v);
        ThrowNumberDoesNotFit(j, "a finite floating-point number");
    }
}

namespace Detail {
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};
}  // namespace Detail

// Reads `out` from `j`, with every number on the way checked (NumberFromJson), inside lists, maps
// and optional values too; records read through their own from_json.
template <class T>
void ReadValue(const Json& j, T& out) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        out = NumberFromJson<T>(j);
    } else if constexpr (Detail::IsVector<T>::value) {
        if (!j.is_array()) throw std::invalid_argument("Expected a JSON array, got " + std::string(j.type_name()));
        T values;
        values.reserve(j.size());
        for (auto& element : j) {
            typename T::value_type value{};
            ReadValue(element, value);
            values.push_back(std::move(value));
        }
        out = std::move(values);
    } else if constexpr (Detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type value{};
            ReadValue(j, value);
            out = std::move(value);
        }
    } else if constexpr (Detail::IsTextMap<T>::value) {
        if (!j.is_object()) throw std::invalid_argument("Expected a JSON object, got " + std::string(j.type_name()));
        T values;
        for (auto& [name, element] : j.items()) ReadValue(element, values[name]);
        out = std::move(values);
    } else {
        j.get_to(out);
    }
}

// Reads `field` from the member `name` when present and not null.
template <class T>
void ReadMember(const Json& object, std::string_view name, T& field) {
    if (!object.is_object()) throw std::invalid_argument("Expected a JSON object for " + std::string(name));
    const Json* member = FindMember(object, name);
    if (!member || member->is_null()) return;
    try {
        ReadValue(*member, field);
    } catch (const NumberDoesNotFit& e) {
        throw NumberDoesNotFit(e.Path.empty() ? std::string(name) : std::string(name) + "." + e.Path, e.Detail);
    }
}

template <class BasicJson, class T>
void WriteMember(BasicJson& object, const char* name, const T& field) {
    object[name] = field;
}
// An empty optional member is left out, as a missing one reads back empty.
template <class BasicJson, class T>
void WriteMember(BasicJson& object, const char* name, const std::optional<T>& field) {
    if (field) object[name] = *field;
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

// A short, cut quote of an outside value for an error message.
std::string ExcerptOf(const Json& j);

// By name, or by the number of a declared member; anything else is an error of the value.
template <NamedEnum E>
E EnumFromJson(const Json& j) {
    if (j.is_number_integer())
        for (auto& [value, name] : EnumTable<E>())
            if (j == static_cast<std::underlying_type_t<E>>(value)) return value;
    E value{};
    if (j.is_string() && EnumFromName(j.get_ref<const std::string&>(), value)) return value;
    throw std::invalid_argument("Unknown enumeration value " + ExcerptOf(j));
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
        if (!j.is_object()) throw std::invalid_argument("Expected a JSON object, got " + ExcerptOf(j));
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
        throw std::invalid_argument("Unknown \"$type\" " + ExcerptOf(*type));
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

// The one JSON mapping of a config record, settings asset or nested struct, listing each member
// once: from_json and to_json, members keyed by their field names. Declare it next to the struct,
// in its namespace. to_json is a template, compiled only where a record is written, so records
// whose members are only ever read need no writer for them.
#define CORVID_CONFIG_JSON(Type, ...)                                                              \
    inline void from_json(const ::nlohmann::json& j, Type& value) {                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_CONFIG_JSON_READ_ONE, __VA_ARGS__))        \
    }                                                                                              \
    template <class BasicJson, std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0> \
    void to_json(BasicJson& j, const Type& value) {                                                \
        j = BasicJson::object();                                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_CONFIG_JSON_WRITE_ONE, __VA_ARGS__))       \
    }

// The same mapping for a record with members of its own form (engine colours, materials, curves):
// the listed members go through the mapping, then `readRest(j, value)` reads the others. Such
// records are settings assets, only ever read, so there is no to_json.
#define CORVID_CONFIG_JSON_WITH(Type, readRest, ...)                                               \
    void readRest(const ::nlohmann::json& j, Type& value);                                         \
    inline void from_json(const ::nlohmann::json& j, Type& value) {                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_CONFIG_JSON_READ_ONE, __VA_ARGS__))        \
        readRest(j, value);                                                                        \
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
        if (!j.is_object())
            throw std::invalid_argument("Expected a JSON object keyed by names, got " + ::Corvid::Configs::ExcerptOf(j));
        out.clear();
        for (auto& [name, value] : j.items()) {
            E key{};
            if (!::Corvid::Configs::EnumFromName(name, key))
                throw std::invalid_argument("Unknown enumeration name " + ::Corvid::Configs::ExcerptOf(json(name)));
            ::Corvid::Configs::ReadValue(value, out[key]);
        }
    }
    static void to_json(json& j, const std::map<E, V>& in) {
        j = json::object();
        for (auto& [key, value] : in) j[::Corvid::Configs::EnumToName(key)] = value;
    }
};
}  // namespace nlohmann
