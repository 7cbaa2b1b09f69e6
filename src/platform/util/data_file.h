#pragma once
// The one way a writer opens a file of the data folder.
//
// Trust model: anything may have been planted at a name of the folder: a link to a file elsewhere
// (dangling or not), a second name (hard link) of an outside file, a folder, a pipe. A writer never
// writes through such a thing: the last component is opened with O_NOFOLLOW, the open file must be a
// regular file with exactly one link, and a new file is created with O_EXCL. What does not pass is
// moved aside as "<name>.unreadable-<UTC time>" with one warning in the log, never written through,
// and a fresh file takes its place.

#include <filesystem>
#include <string>

namespace Platform {

// Opens `file` read-write (plus `extraFlags`, e.g. O_APPEND), creating it when missing; returns the
// descriptor (close-on-exec). Throws std::runtime_error naming the path when no safe file can be had.
// `created` (may be null) says whether the file is new.
int OpenDataFile(const std::filesystem::path& file, int extraFlags = 0, bool* created = nullptr);

// Before a whole-file writer renames its temporary over `file`: moves aside a folder or special file
// there, which would fail every rename. A link or a file with a second name (a writer's own backup is
// one) is left: the rename replaces the name itself and never writes through it. Throws when it cannot.
void SetAsideOddDataFile(const std::filesystem::path& file);

// The current UTC time as "20261224T013000Z": names of files set aside sort by when.
std::string UtcStamp();

}  // namespace Platform
