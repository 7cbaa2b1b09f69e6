#pragma once
// BSON (binary JSON) for the save file: a standard writer and a strict reader.
//
// Texts in the canonical save date-time form are written as BSON UTC date-times and read back as that
// same text, so the JSON tree needs no date type and a round trip is lossless. The reader trusts no
// length: every size is checked against what is left, nesting is bounded, texts must be UTF-8, and a
// date-time outside years 1 to 9999 is an error of the file.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "saves/records.h"

namespace Corvid::Saves {

class BsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The root must be an object.
std::vector<std::uint8_t> EncodeBson(const SaveJson& document);
// Exactly one document, nothing after it.
SaveJson DecodeBson(std::span<const std::uint8_t> bytes);

}  // namespace Corvid::Saves
