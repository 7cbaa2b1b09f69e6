#pragma once
// The shipped resources with their level content swapped for a small frozen set (tests/data/levels:
// two tutorials and nine main levels on seven areas). Tests of the rules that need "level 5 has raised
// sectors" or "the first level that erases" read them from here, so authoring the shipped levels
// never moves what they play.

#include <filesystem>

#include "support/harness.h"

namespace Testing {

class LevelFixture {
public:
    LevelFixture();
    const std::filesystem::path& Root() const { return copy.Path(); }

    // One copy for the whole test process, made on first use: the program's tests launch it often.
    static const std::filesystem::path& Shared();
    // The fixture's own files, for a test that reads an area without an engine over them.
    static std::filesystem::path Source();

private:
    TempDir copy;
};

}  // namespace Testing
