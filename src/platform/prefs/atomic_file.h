#pragma once
// Whole-file writes that never leave a half-written file behind: write a fresh "<file>.tmp.XXXXXX"
// (created exclusively, never through an existing name), flush it to the disk, then rename it over
// the target. Shared by the preference store and the config cache.

#include <chrono>
#include <filesystem>
#include <string_view>

namespace Platform {

// Throws std::runtime_error with the failing path when any step fails; the target is then untouched.
// With `keepBackup`, the previous file (if any) is kept as "<file>.bak" before the rename.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool keepBackup = false);

// Removes the "<file>.tmp.XXXXXX" files that writers which died before their rename left behind,
// once older than `minAge` (a live writer renames its file within moments). A link at such a name
// is removed itself, never followed. Returns how many were removed.
int RemoveStaleTempFiles(const std::filesystem::path& file, std::chrono::seconds minAge = std::chrono::seconds(60));

}  // namespace Platform
