#pragma once
// What a config value may be, beyond parsing: a value that parses can still stall the game (a delay
// of 1e30 s), overflow it (a score of 2^31-1) or name nothing (a map without a required entry).
//
// Every config value type states its bounds in one free function beside its JSON mapping, found by
// argument-dependent lookup:
//
//   void CheckConfig(const LevelSettings& s, Corvid::Configs::ConfigBounds& b) {
//       b.Within("LevelEndDelay", s.LevelEndDelay, 0.0f, 10.0f);
//   }
//
// The property filler checks a parsed value before it is assigned, so a value out of bounds is an
// error of that property: the built-in value plays instead and the rejected one is never cached.

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/core.h>

namespace Corvid::Configs {

// Shared limits, so that every record means the same by "a delay" or "a score".
struct ConfigLimits {
    static constexpr float MaxDelaySeconds = 10.0f;
    static constexpr int MaxScore = 1'000'000;        // per hit, either sign
    static constexpr int MaxLevelNumber = 1'000'000;
    static constexpr int MaxCount = 10'000;           // entries of a list, repeats of a rule
    static constexpr std::int64_t MaxAmount = 1'000'000'000;
};

class ConfigOutOfBounds : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Collects the faults of one value, each naming its field ("LevelSettings.LevelCompleteDelay").
class ConfigBounds {
public:
    explicit ConfigBounds(std::string path = {}) : path(std::move(path)) {}

    // NaN and infinities are outside every range.
    template <class T>
    void Within(std::string_view field, T value, T min, T max) {
        static_assert(std::is_arithmetic_v<T>);
        bool inside = value >= min && value <= max;  // false for NaN
        if constexpr (std::is_floating_point_v<T>) inside = inside && std::isfinite(value);
        if (!inside) Fault(field, fmt::format("{0} is outside {1}..{2}", value, min, max));
    }
    void Require(bool holds, std::string_view field, std::string_view what) {
        if (!holds) Fault(field, std::string(what));
    }
    // Checks `value` with its own CheckConfig, its faults named under `field`.
    template <class T>
    void Nested(std::string_view field, const T& value);

    void Fault(std::string_view field, const std::string& what) {
        faults.push_back(Join(field) + " " + what);
    }
    const std::vector<std::string>& Faults() const { return faults; }
    // Throws ConfigOutOfBounds naming the first few faults.
    void ThrowIfAny() const;

private:
    std::string Join(std::string_view field) const {
        if (path.empty()) return std::string(field);
        if (field.empty()) return path;
        return field.front() == '[' ? path + std::string(field) : path + "." + std::string(field);
    }

    std::string path;
    std::vector<std::string> faults;
};

template <class T>
concept BoundedConfig = requires(const T& value, ConfigBounds& bounds) { CheckConfig(value, bounds); };

template <class T>
void ConfigBounds::Nested(std::string_view field, const T& value) {
    ConfigBounds inner(Join(field));
    CheckConfig(value, inner);
    faults.insert(faults.end(), inner.faults.begin(), inner.faults.end());
}

// Lists: at most MaxCount entries, each checked.
template <BoundedConfig T>
void CheckConfig(const std::vector<T>& values, ConfigBounds& bounds) {
    bounds.Require(values.size() <= static_cast<std::size_t>(ConfigLimits::MaxCount), "",
                   fmt::format("has {0} entries, more than {1}", values.size(), ConfigLimits::MaxCount));
    for (std::size_t i = 0; i < values.size() && bounds.Faults().size() < 8; ++i)
        bounds.Nested(fmt::format("[{0}]", i), values[i]);
}

inline void ConfigBounds::ThrowIfAny() const {
    if (faults.empty()) return;
    std::string text = "Config value out of bounds: ";
    const std::size_t shown = std::min<std::size_t>(faults.size(), 4);
    for (std::size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + faults[i];
    if (faults.size() > shown) text += fmt::format("; and {0} more", faults.size() - shown);
    throw ConfigOutOfBounds(text);
}

}  // namespace Corvid::Configs
