#pragma once
// Save records: plain structs, one per saving module, each with its JSON mapping next to it.
//
// The JSON form keeps members in the order they are written (ordered_json), leaves null members out,
// writes enumerations by name and date-times as UTC ISO-8601 texts with milliseconds, which the BSON
// layer stores as BSON date-times. The record registry maps a record's save name to its codec; it is a
// service of the saves module, filled when saved components register, never a process-wide table.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include <fmt/core.h>

#include "platform/log.h"
#include "platform/util.h"

namespace Corvid::Saves {

using SaveJson = nlohmann::ordered_json;

// A date-time as saves keep it: UTC, millisecond precision.
using SaveTime = std::chrono::sys_time<std::chrono::milliseconds>;

SaveTime UtcNow();
// "2026-12-23T06:30:13.123Z".
std::string FormatSaveTime(SaveTime time);
// Only the canonical form above, years 1 to 9999; anything else is not a date-time.
std::optional<SaveTime> ParseSaveTime(std::string_view text);

// Marker base of every save record.
struct ISaveComponent {
    virtual ~ISaveComponent() = default;
};

// Every record class `T` names itself: `static constexpr const char* SaveName = "LevelSave";`. A
// record renamed keeps reading its old member: `static constexpr const char* FormerSaveName = "…";`.
//
// Values from the file are outside data: a record may state what it accepts in a free function
// `void CheckSave(T& record)` beside its mapping, found by argument lookup, which clamps counters
// into their range (logging what it changed). The registry runs it on every record it reads.
template <class T>
concept SaveRecord = std::is_base_of_v<ISaveComponent, T> && std::is_default_constructible_v<T> &&
                     std::is_copy_constructible_v<T> && requires {
                         { T::SaveName } -> std::convertible_to<const char*>;
                     };

// Codec of one record class.
struct SaveRecordType {
    std::string name;       // member name in the save
    std::string formerName; // a name earlier builds wrote, read when `name` is absent; may be empty
    std::type_index type;   // the record class
    std::string className;  // for log texts
    std::function<SaveJson(const ISaveComponent&)> toJson;
    std::function<std::shared_ptr<const ISaveComponent>(const SaveJson&)> fromJson;
};

// Save name -> record class. Written while components register (main thread), read by the packer's
// worker thread, hence the lock.
class SaveRecordRegistry {
public:
    // False when the class is already registered. A later class with an existing name replaces it.
    template <SaveRecord T>
    bool Register();

    // By its name or its former name.
    std::optional<SaveRecordType> FindByName(const std::string& name) const;
    std::optional<SaveRecordType> FindByType(std::type_index type) const;
    bool Contains(std::type_index type) const { return FindByType(type).has_value(); }
    std::vector<SaveRecordType> All() const;

private:
    bool Add(SaveRecordType type);

    mutable std::shared_mutex mutex;
    std::vector<SaveRecordType> types;
};

template <SaveRecord T>
bool SaveRecordRegistry::Register() {
    std::string former;
    if constexpr (requires { T::FormerSaveName; }) former = T::FormerSaveName;
    return Add(SaveRecordType{
        T::SaveName, std::move(former), typeid(T), Platform::TypeName<T>(),
        [](const ISaveComponent& record) { return SaveJson(static_cast<const T&>(record)); },
        [](const SaveJson& json) -> std::shared_ptr<const ISaveComponent> {
            auto record = std::make_shared<T>();
            json.get_to(*record);
            if constexpr (requires(T& r) { CheckSave(r); }) CheckSave(*record);
            return record;
        }});
}

// ---- field helpers for record mappings ---------------------------------------------------------

namespace Detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<std::shared_ptr<T>> : std::true_type {};

template <class Json, class T>
void WriteField(Json& json, const char* name, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) json[name] = *value;  // null members are left out
    } else {
        Json written = value;
        if (!written.is_null()) json[name] = std::move(written);
    }
}

template <class T>
inline constexpr bool IsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
template <class T>
struct IsNumberVector : std::false_type {};
template <class T>
struct IsNumberVector<std::vector<T>> : std::bool_constant<IsNumber<T>> {};

// A number from outside into `value` only when it fits: a float-to-integer conversion of a value out
// of range is undefined, and a wrapped integer is a wrong one. Anything else throws naming `name`.
template <class Json, class T>
void ReadNumber(const Json& json, const char* name, T& value) {
    auto unfit = [&] {
        char shown[32];
        if (json.is_number_float()) std::snprintf(shown, sizeof shown, "%.10g", json.template get<double>());
        else std::snprintf(shown, sizeof shown, "%s", Platform::Excerpt(json.dump(), 24).c_str());
        return std::invalid_argument(std::string("Save value ") + name + " does not fit its type: " + shown);
    };
    if (!json.is_number()) throw std::invalid_argument(std::string("Save value ") + name + " is not a number");
    if constexpr (std::is_floating_point_v<T>) {
        auto v = json.template get<double>();
        if (std::isfinite(v) && std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) throw unfit();
        value = static_cast<T>(v);
    } else {
        using Limits = std::numeric_limits<T>;
        if (json.is_number_unsigned()) {
            auto v = json.template get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max())) throw unfit();
            value = static_cast<T>(v);
        } else if (json.is_number_integer()) {
            auto v = json.template get<std::int64_t>();
            if (std::cmp_less(v, Limits::min()) || std::cmp_greater(v, Limits::max())) throw unfit();
            value = static_cast<T>(v);
        } else {
            // A whole number written as a float (3.0) is accepted; NaN, infinities, fractions and
            // anything out of range are not. long double holds every 64-bit bound exactly.
            auto v = static_cast<long double>(json.template get<double>());
            if (!std::isfinite(v) || v != std::trunc(v) || v < static_cast<long double>(Limits::min()) ||
                v > static_cast<long double>(Limits::max()))
                throw unfit();
            value = static_cast<T>(v);
        }
    }
}

template <class Json, class T>
void ReadValue(const Json& json, const char* name, T& value) {
    if constexpr (IsNumber<T>) {
        ReadNumber(json, name, value);
    } else if constexpr (IsNumberVector<T>::value) {
        if (!json.is_array()) throw std::invalid_argument(std::string("Save value ") + name + " is not an array");
        value.clear();
        value.reserve(json.size());
        for (auto& item : json) ReadNumber(item, name, value.emplace_back());
    } else {
        json.get_to(value);
    }
}

template <class Json, class T>
void ReadField(const Json& json, const char* name, T& value) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;  // missing members keep the record's default
    if constexpr (IsOptional<T>::value) {
        using Inner = std::remove_cvref_t<decltype(*value)>;
        Inner inner{};
        ReadValue(*it, name, inner);
        if constexpr (std::is_same_v<T, std::shared_ptr<Inner>>) value = std::make_shared<Inner>(std::move(inner));
        else value = std::move(inner);
    } else {
        ReadValue(*it, name, value);
    }
}
}  // namespace Detail

// `value` clamped into [min, max]; a change is logged once, naming the record's field.
template <class T>
void ClampSaved(const char* field, T& value, T min, T max) {
    if (value >= min && value <= max) return;
    T clamped = value < min ? min : max;
    Platform::Log::Error(fmt::format("Save value {0} = {1} is outside {2}..{3}; {4} is used", field, value, min, max, clamped));
    value = clamped;
}

// The JSON mapping of a record or any nested struct: members by their field names, in this order.
//   CORVID_SAVE_FIELDS(LevelSave, LevelNumber, LevelId)
#define CORVID_SAVE_WRITE_FIELD(field) ::Corvid::Saves::Detail::WriteField(json, #field, value.field);
#define CORVID_SAVE_READ_FIELD(field) ::Corvid::Saves::Detail::ReadField(json, #field, value.field);
#define CORVID_SAVE_FIELDS(Type, ...)                                                              \
    template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0> \
    inline void to_json(Json& json, const Type& value) {                                           \
        json = Json::object();                                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_SAVE_WRITE_FIELD, __VA_ARGS__))            \
    }                                                                                              \
    template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0> \
    inline void from_json(const Json& json, Type& value) {                                         \
        if (!json.is_object()) throw std::invalid_argument(std::string(#Type " must be an object")); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CORVID_SAVE_READ_FIELD, __VA_ARGS__))             \
    }

// Enumerations by member name; reading also accepts the number.
//   CORVID_SAVE_ENUM(Currency, {Currency::Soft, "Soft"}, {Currency::Hard, "Hard"})
#define CORVID_SAVE_ENUM(Enum, ...)                                                                  \
    inline const std::vector<std::pair<Enum, const char*>>& SaveEnumNames(Enum) {                    \
        static const std::vector<std::pair<Enum, const char*>> names = {__VA_ARGS__};                \
        return names;                                                                                \
    }                                                                                                \
    template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0>   \
    inline void to_json(Json& json, Enum value) {                                                    \
        for (auto& [v, n] : SaveEnumNames(Enum{}))                                                   \
            if (v == value) {                                                                        \
                json = n;                                                                            \
                return;                                                                              \
            }                                                                                        \
        json = static_cast<std::underlying_type_t<Enum>>(value);                                     \
    }                                                                                                \
    template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0>   \
    inline void from_json(const Json& json, Enum& value) {                                           \
        if (json.is_number_integer()) {                                                              \
            value = static_cast<Enum>(json.template get<std::underlying_type_t<Enum>>());            \
            return;                                                                                  \
        }                                                                                            \
        auto text = json.template get<std::string>();                                                \
        for (auto& [v, n] : SaveEnumNames(Enum{}))                                                   \
            if (text == n) {                                                                         \
                value = v;                                                                           \
                return;                                                                              \
            }                                                                                        \
        throw std::invalid_argument("Unknown " #Enum " member: " + Platform::Excerpt(text));          \
    }

// ---- polymorphic members -----------------------------------------------------------------------

// A member whose object may be of a derived class: written with a first member "$type" (full class
// name, a comma and the library's simple name), read back only through this closed table.
template <class Base>
class KnownTypes {
public:
    struct Entry {
        std::string typeName;  // "Corvid.Wallet.SoftCurrency, Corvid.Wallet"
        std::type_index type;
        std::function<SaveJson(const Base&)> write;
        std::function<std::shared_ptr<Base>(const SaveJson&)> read;
    };

    template <class Derived>
    KnownTypes& Add(std::string typeName) {
        entries.push_back({std::move(typeName), typeid(Derived),
                           [](const Base& b) { return SaveJson(static_cast<const Derived&>(b)); },
                           [](const SaveJson& j) -> std::shared_ptr<Base> {
                               auto d = std::make_shared<Derived>();
                               j.get_to(*d);
                               return d;
                           }});
        return *this;
    }

    // `declared` is the class of the member's place: objects of exactly that class carry no "$type".
    SaveJson Write(const Base& value, std::type_index declared) const {
        std::type_index actual = typeid(value);
        for (auto& e : entries) {
            if (e.type != actual) continue;
            auto body = e.write(value);
            if (actual == declared) return body;
            SaveJson out = SaveJson::object();
            out["$type"] = e.typeName;
            for (auto& [k, v] : body.items()) out[k] = v;
            return out;
        }
        throw std::invalid_argument(std::string("Unknown class for a polymorphic save member: ") + actual.name());
    }

    std::shared_ptr<Base> Read(const SaveJson& json, std::type_index declared) const {
        auto it = json.find("$type");
        for (auto& e : entries) {
            bool match = it == json.end() ? e.type == declared : (it->is_string() && *it == e.typeName);
            if (match) return e.read(json);
        }
        throw std::invalid_argument(it == json.end() ? "No class for a polymorphic save member"
                                                     : "Unknown $type in save: " + Platform::Excerpt(it->dump()));
    }

private:
    std::vector<Entry> entries;
};

}  // namespace Corvid::Saves

// Date-times map to the canonical UTC text; the BSON layer turns that text into a BSON date-time.
template <>
struct nlohmann::adl_serializer<Corvid::Saves::SaveTime> {
    template <class Json>
    static void to_json(Json& json, const Corvid::Saves::SaveTime& time) {
        json = Corvid::Saves::FormatSaveTime(time);
    }
    template <class Json>
    static void from_json(const Json& json, Corvid::Saves::SaveTime& time) {
        auto parsed = Corvid::Saves::ParseSaveTime(json.template get<std::string>());
        if (!parsed) throw std::invalid_argument("Not a save date-time: " + Platform::Excerpt(json.dump()));
        time = *parsed;
    }
};
