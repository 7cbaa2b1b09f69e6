#pragma once
// The text form of a save: one JSON object, read in a single linear pass.
//
// The stock reader looks up every member of an ordered object before adding it, so an object of n
// members costs n² and a repeated name silently replaces the earlier one. This reader appends
// members after a hashed duplicate check, rejects a repeated name (a second "header" at the root is
// "Duplicate header in save file"), bounds nesting at Platform::MaxJsonDepth before anything is
// built, and never quotes the text in its errors beyond a short excerpt.

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "saves/records.h"

namespace Corvid::Saves {

class SaveTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The root must be an object.
SaveJson ParseSaveText(std::string_view text);

// Builds one object member by member without lookups; `Add` throws on a repeated name.
class MemberAppender {
public:
    explicit MemberAppender(SaveJson& object, bool isRoot) : object(object), isRoot(isRoot) {}
    // Returns the member's value in place.
    SaveJson& Add(std::string key, SaveJson value);

private:
    SaveJson& object;
    bool isRoot;
    std::unordered_set<std::string> names;
};

}  // namespace Corvid::Saves
