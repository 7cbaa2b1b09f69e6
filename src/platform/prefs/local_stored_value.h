#pragma once
// LocalStoredValue<T>: one typed value in the preference store under "local:" + key, written at once
// on every change. Texts: booleans "True"/"False" (read ignoring case), numbers in their plain form,
// strings as they are, enumerations by member name (a decimal number is read too) when the
// enumeration has a name table (CorvidEnumNames, declared by CORVID_CONFIG_ENUM).
//
// An entry that does not convert is logged, replaced by the default and written back, so one bad
// entry cannot fail every later launch.

#include <charconv>
#include <fmt/core.h>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/util/outside_input.h"
#include "platform/util/type_name.h"

namespace Corvid::Utils {

template <class E>
concept NamedStoredEnum = std::is_enum_v<E> && requires(E* e) { CorvidEnumNames(e); };

namespace Detail {

inline bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

template <class N>
std::optional<N> ParseNumber(const std::string& text) {
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace Detail

// The text form of a stored value, and back; an empty optional when the text does not convert.
template <class T>
std::string ToStoredText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedStoredEnum<T>) {
            for (auto& [v, name] : CorvidEnumNames(static_cast<T*>(nullptr)))
                if (v == value) return name;
        }
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return fmt::format("{}", value);
    } else {
        static_assert(std::is_integral_v<T>, "LocalStoredValue holds bool, numbers, strings and enumerations");
        return std::to_string(value);
    }
}

template <class T>
std::optional<T> FromStoredText(const std::string& text) {
    if constexpr (std::is_same_v<T, bool>) {
        if (Detail::EqualsIgnoringCase(text, "true")) return true;
        if (Detail::EqualsIgnoringCase(text, "false")) return false;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedStoredEnum<T>) {
            for (auto& [v, name] : CorvidEnumNames(static_cast<T*>(nullptr)))
                if (text == name) return v;
        }
        if (auto number = Detail::ParseNumber<long long>(text)) return static_cast<T>(*number);
        return std::nullopt;
    } else {
        return Detail::ParseNumber<T>(text);
    }
}

template <class T>
class LocalStoredValue {
public:
    using Callback = std::function<void(const T&)>;

    LocalStoredValue(Platform::PreferenceStore& store, std::string key, T defaultValue)
        : LocalStoredValue(store, std::move(key), Callback{}, std::move(defaultValue)) {}

    LocalStoredValue(Platform::PreferenceStore& store, std::string key, Callback onValueChanged, T defaultValue)
        : store(store), key(std::move(key)), onValueChanged(onValueChanged ? std::move(onValueChanged) : [](const T&) {}) {
        value = Restore(std::move(defaultValue));
        this->onValueChanged(value);
    }

    std::string FullKey() const { return "local:" + key; }
    const T& Value() const { return value; }
    // Stores the value and tells the owner, even when it did not change.
    void SetValue(T newValue) {
        value = std::move(newValue);
        Store();
        onValueChanged(value);
    }

private:
    T Restore(T defaultValue) {
        if (!store.HasKey(FullKey())) {
            store.SetString(FullKey(), ToStoredText(defaultValue));
            return defaultValue;
        }
        auto text = store.GetString(FullKey(), "");
        if (auto converted = FromStoredText<T>(text)) return *converted;
        Platform::Log::Error(fmt::format("Failed to convert type {0} to string", Platform::TypeName<T>()));
        Platform::Log::Error(fmt::format("The stored text \"{0}\" of {1} is not a {2}; the default is stored instead",
                                         Platform::Excerpt(text), FullKey(), Platform::TypeName<T>()));
        store.SetString(FullKey(), ToStoredText(defaultValue));
        return defaultValue;
    }
    void Store() { store.SetString(FullKey(), ToStoredText(value)); }

    Platform::PreferenceStore& store;
    std::string key;
    Callback onValueChanged;
    T value{};
};

}  // namespace Corvid::Utils
