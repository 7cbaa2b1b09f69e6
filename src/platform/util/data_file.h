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

namespace Platform {

// Opens `file` read-write (plus `extraFlags`, e.g. O_APPEND), creating it when missing; returns the
// descriptor (close-on-exec). Throws std::runtime_error naming the path when no safe file can be had.
// `created` (may be null) says whether the file is new.
int OpenDataFile(const std::filesystem::path& file, int extraFlags = 0, bool* created = nullptr);

// Before a whole-file writer renames its temporary over `file`: moves aside whatever is there that is
// not a regular file with one link (a folder would fail every rename; a link or a second name is not
// ours to replace unseen). Nothing there, or a file of ours: nothing happens. Throws when it cannot.
void SetAsideOddDataFile(const std::filesystem::path& file);

}  // namespace Platform
