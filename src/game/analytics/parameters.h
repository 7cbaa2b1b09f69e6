#pragma once
// Parameters: a small builder for an event's named values, in the order they were first added.
//
//   Parameters::Value().Add("level", 3).Add("result", "win").Dictionary()

#include <string>
#include <utility>

#include "analytics/analytics.h"

namespace Orvane::Game::Analytics {

class Parameters {
public:
    static Parameters Value() { return Parameters(); }

    // Sets the key; a key added before keeps its place and takes the new value.
    Parameters& Add(const std::string& key, Corvid::Analytics::EventValue value) {
        for (auto& [name, old] : dictionary)
            if (name == key) {
                old = std::move(value);
                return *this;
            }
        dictionary.emplace_back(key, std::move(value));
        return *this;
    }
    // A text literal is a text, never the boolean a pointer would convert to.
    Parameters& Add(const std::string& key, const char* text) { return Add(key, Corvid::Analytics::EventValue(std::string(text))); }

    const Corvid::Analytics::EventParameters& Dictionary() const { return dictionary; }

private:
    Corvid::Analytics::EventParameters dictionary;
};

}  // namespace Orvane::Game::Analytics
