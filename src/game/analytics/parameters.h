#pragma once
// Parameters: a small builder for an event's named values, in the order they were first added.
//
//   Parameters::Value().Add("level", 3).Add("result", "win").Dictionary()

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "analytics/analytics.h"

namespace Orvane::Game::Analytics {

class Parameters {
public:
    static Parameters Value() { return Parameters(); }

    // Sets the key; a key added before keeps its place and takes the new value. Texts (literals
    // included) are texts; every other value keeps its own kind, so 0 is a number, never a null text.
    template <class T>
    Parameters& Add(const std::string& key, const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) Set(key, std::string(std::string_view(value)));
        else Set(key, Corvid::Analytics::EventValue(value));
        return *this;
    }

    const Corvid::Analytics::EventParameters& Dictionary() const { return dictionary; }

private:
    void Set(const std::string& key, Corvid::Analytics::EventValue value) {
        for (auto& [name, old] : dictionary)
            if (name == key) {
                old = std::move(value);
                return;
            }
        dictionary.emplace_back(key, std::move(value));
    }

    Corvid::Analytics::EventParameters dictionary;
};

}  // namespace Orvane::Game::Analytics
