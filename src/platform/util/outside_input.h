#pragma once
// Reading what the program does not control: files in the data folder, documents from the network.
//
// Trust model: a file may be a pipe, a device, a link or gigabytes long; a JSON text may nest a
// hundred thousand levels deep. Readers here read regular files only and never past a cap, the
// depth check runs in one linear pass before any recursive parser sees the text, and messages quote
// a short prefix of a bad value, never the value.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

inline constexpr std::size_t MaxJsonDepth = 256;  // our own data nests fewer than twenty levels

// The whole file, or nullopt when it does not exist. Throws std::runtime_error naming the path for a
// file that is not regular (pipe, device, folder), is larger than `maxBytes` (nothing past the cap is
// read) or cannot be read. Opens without blocking, so a pipe with no writer fails at once.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Throws std::runtime_error "JSON nested deeper than N levels" when brackets outside strings nest
// deeper than `maxDepth`. Malformed text is left for the parser to report.
void CheckJsonDepth(std::string_view text, std::size_t maxDepth = MaxJsonDepth);

// At most `max` bytes of `text` for an error message, cut on a character boundary, "…" when cut,
// control characters shown as spaces.
std::string Excerpt(std::string_view text, std::size_t max = 64);

// A new file beside `target`, "<name>.tmp.XXXXXX", created exclusively: never through an existing
// name or link. The caller writes, syncs and closes `fd`, then renames `path` over the target (or
// removes it on failure).
struct UniqueTempFile {
    int fd = -1;
    std::filesystem::path path;
};
UniqueTempFile CreateTempBeside(const std::filesystem::path& target);

}  // namespace Platform
