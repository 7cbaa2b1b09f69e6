/*
 * Reads the save and its backup and replaces them in steps that can fail without losing the
 * current file. A read notes the file's device and inode in its slot, KeepUnreadable turns that
 * note into a mark, and the next Write moves the marked file aside before anything else touches
 * it; so the mark must follow the read it is about. The slots and the leftovers flag are shared
 * between threads under the mutex. The helpers mostly throw: the reads pass that on as a failed
 * task, while Write logs it and gives false.
 */
#include "saves/local_save_worker.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/util.h"

namespace Corvid::Saves {
namespace {

// The default argument takes errno at the call, before building the message can overwrite it.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error = errno) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Closes its descriptor at the end of the scope; a negative one, from a failed open or after
// Release, is left alone.
class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

// Writes into a fresh temporary file beside `target` and flushes it; returns its name.
std::filesystem::path WriteFreshTemporary(const std::filesystem::path& target, const SaveBytes& data) {
    auto created = Platform::CreateTempBeside(target);
    Fd fd(created.fd);
    try {
        size_t done = 0;
        // One call may write only part of the data: if 512 of 700 bytes go out, the next pass
        // starts at offset 512 with 188 left. An interrupted call wrote nothing and is repeated
        // from the same offset.
        while (done < data.size()) {
            ssize_t n = ::write(fd.Get(), data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail("Cannot write", created.path);
            }
            done += static_cast<size_t>(n);
        }
        // Unlike a mode given at creation, fchmod is not narrowed by the process umask. It comes
        // before the flush, so that the mode is set by the time the file is synced.
        if (::fchmod(fd.Get(), 0644) != 0) Fail("Cannot set the mode of", created.path);
        if (::fsync(fd.Get()) != 0) Fail("Cannot flush", created.path);
        // Release comes first, so the destructor cannot close the same number again, even when
        // close fails. The result is checked because close can still report a write error.
        if (::close(fd.Release()) != 0) Fail("Cannot close", created.path);
    } catch (...) {
        // The error-code form of remove does not throw for a file it cannot delete, so the caller
        // gets the original failure.
        std::error_code ec;
        std::filesystem::remove(created.path, ec);
        throw;
    }
    return created.path;
}

// A rename or a new link survives a power cut only once the folder holding the names is flushed as
// well. If open fails, the fsync is skipped and errno still tells why.
void SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) Fail("Cannot sync folder", folder);
}

// True when `file` holds exactly `data` (a regular file of that size with those bytes).
bool Holds(const std::filesystem::path& file, const SaveBytes& data) {
    // lstat does not follow links, so a symlink never counts as holding the data, even if its
    // target has the same bytes. Comparing sizes first spares reading a file that cannot match.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) != data.size())
        return false;
    try {
        // The size is compared again because the file may have changed since lstat. Any failure to
        // read counts as a difference, which makes Write go on and replace the file.
        auto bytes = Platform::ReadRegularFile(file, data.size());
        return bytes && bytes->size() == data.size() && std::memcmp(bytes->data(), data.data(), data.size()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Deletes the oldest "<prefix>*" files of the folder beyond the newest `keep` (the names sort by time).
void PruneSetAside(const std::filesystem::path& folder, const std::string& prefix, size_t keep) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        if (name.starts_with(prefix)) found.push_back(entry.path());
    }
    if (found.size() <= keep) return;
    std::sort(found.begin(), found.end());
    // With five files found and three to keep, i takes 0 and 1, the two oldest. A file that cannot
    // be removed is passed over without a log entry and does not fail the write.
    for (size_t i = 0; i + keep < found.size(); ++i) {
        std::filesystem::remove(found[i], ec);
        if (!ec) Platform::Log::Info(fmt::format("Removed the oldest unreadable save {0}", found[i].filename().string()));
    }
}

}  // namespace

std::optional<SaveBytes> ReadWholeFile(const std::filesystem::path& file) {
    auto text = Platform::ReadRegularFile(file, MaxSaveFileBytes);
    if (!text) return std::nullopt;
    return SaveBytes(text->begin(), text->end());
}

std::optional<SaveBytes> LocalSaveWorker::ReadFile(const std::filesystem::path& file, Slot& slot) {
    {
        std::lock_guard lock(mutex);
        struct stat info {};
        // The old identity is cleared first, so a missing file leaves the slot empty and a later
        // KeepUnreadable marks nothing. The lock ends before the content is read, so a slow read
        // does not hold up a writer waiting for the slots.
        slot.read.reset();
        if (::lstat(file.c_str(), &info) == 0) slot.read = Identity{info.st_dev, info.st_ino};
    }
    return ReadWholeFile(file);
}

Task<std::optional<SaveBytes>> LocalSaveWorker::Read(const std::optional<std::string>&) {
    try {
        return Task<std::optional<SaveBytes>>::FromResult(ReadFile(filename, main));
    } catch (...) {
        // Errors travel inside the task, so a caller sees a file that exists but cannot be read
        // differently from a missing one, which gives an empty result.
        return Task<std::optional<SaveBytes>>::FromError(std::current_exception());
    }
}

Task<std::optional<SaveBytes>> LocalSaveWorker::ReadBackup(const std::optional<std::string>&) {
    try {
        return Task<std::optional<SaveBytes>>::FromResult(ReadFile(BackupPath(), backup));
    } catch (...) {
        return Task<std::optional<SaveBytes>>::FromError(std::current_exception());
    }
}

void LocalSaveWorker::KeepUnreadable(bool fromBackup) {
    std::lock_guard lock(mutex);
    auto& slot = fromBackup ? backup : main;
    // Copies the identity of the last read, not the file's present one, so a file put there since
    // then is not moved aside by mistake.
    slot.setAside = slot.read;
}

// Best effort: a failure to keep the copy is logged and the caller is not told.
void LocalSaveWorker::KeepDropped(const SaveBytes& raw, int version) {
    auto copy = std::filesystem::path(filename) += fmt::format(".v{0}", version);
    try {
        Platform::WriteFileAtomically(copy, std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
        Platform::Log::Warning(fmt::format("{0} is of version {1}, which this build no longer reads; it is kept as {2}",
                                           filename.filename().string(), version, copy.filename().string()));
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("{0} of version {1} could not be kept: {2}", filename.filename().string(), version,
                                         e.what()));
    }
}

// Expects the caller to hold the mutex, as Write does, since it reads and clears the slot.
void LocalSaveWorker::SetAsideUnreadable(const std::filesystem::path& file, Slot& slot) {
    if (!slot.setAside) return;
    struct stat info {};
    // Another channel on the same file may have moved it already; only that very file goes aside.
    if (::lstat(file.c_str(), &info) != 0 || !(Identity{info.st_dev, info.st_ino} == *slot.setAside)) {
        slot.setAside.reset();
        return;
    }
    auto prefix = file.filename().string() + ".unreadable-";
    auto base = file.parent_path() / (prefix + Platform::UtcStamp());
    auto aside = base;
    std::error_code ec;
    // rename would silently replace an existing target, so a free name is looked for: the stamped
    // name, then the same with -2, -3 and so on. symlink_status also sees a link whose target is
    // gone as a taken name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = fmt::format("{0}-{1}", base.string(), n);
    // Failing here fails the write, and the next one tries again: the file is never written over.
    if (::rename(file.c_str(), aside.c_str()) != 0) Fail("Cannot move aside", file);
    slot.setAside.reset();
    Platform::Log::Warning(fmt::format("{0} could not be read; it is kept as {1}", file.filename().string(),
                                       aside.filename().string()));
    // Pruning comes after the move, so the file just set aside counts among those kept.
    PruneSetAside(file.parent_path(), prefix, KeptUnreadableSaves);
}

void LocalSaveWorker::RemoveLeftoverTemporaries() {
    // Writes killed midway leave "save.dat.tmp.XXXXXX" behind; nothing else of this folder's writer
    // is in flight while the folder lock and the writer's lock are held.
    auto prefix = TempPath().filename().string();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(filename.parent_path(), ec)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        // The status is that of the entry itself: a link is removed without touching its target,
        // and folders with a matching name stay.
        auto status = entry.symlink_status(ec);
        if (ec) continue;
        if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))
            std::filesystem::remove(entry.path(), ec);
    }
}

Task<bool> LocalSaveWorker::Write(const SaveBytes& data, const std::optional<std::string>&) {
    auto bak = BackupPath();
    try {
        if (filename.empty()) throw std::invalid_argument("destinationFileName is null");
        auto folder = filename.parent_path();
        std::filesystem::create_directories(folder);
        {
            std::lock_guard lock(mutex);
            // This must come before the backup step: once the unreadable file is moved away, lstat
            // below finds no current file, so its bytes do not become the backup and the existing
            // backup stays.
            SetAsideUnreadable(filename, main);
            SetAsideUnreadable(bak, backup);
            if (!leftoversRemoved) RemoveLeftoverTemporaries();
            leftoversRemoved = true;
        }
        // The other channel on this file already wrote these very bytes: the backup keeps the state before.
        if (Holds(filename, data)) return Task<bool>::FromResult(true);
        // The new bytes are complete and flushed before the backup or the current file is touched,
        // so a full disk stops the write here with both unchanged.
        auto tmp = WriteFreshTemporary(filename, data);
        try {
            // The previous file becomes the backup without ever leaving "save.dat" missing; with no
            // previous file the old backup stays.
            struct stat info {};
            if (::lstat(filename.c_str(), &info) == 0) {
                // link refuses an existing name, so the old backup goes first; ENOENT only means
                // there was none yet.
                if (::unlink(bak.c_str()) != 0 && errno != ENOENT) Fail("Cannot remove", bak);
                if (::link(filename.c_str(), bak.c_str()) != 0) {
                    // These errors mean that a hard link is not possible here, such as on a file
                    // system without them or at the link limit, so the bytes are copied instead.
                    if (errno != EPERM && errno != EXDEV && errno != EMLINK) Fail("Cannot keep backup", bak);
                    std::filesystem::copy_file(filename, bak, std::filesystem::copy_options::overwrite_existing);
                }
            }
            Platform::SetAsideOddDataFile(filename);
            // With A as the current content and B as the new one, both names lead to A after the
            // link; this rename moves only the main name to B, and the backup keeps A.
            if (::rename(tmp.c_str(), filename.c_str()) != 0) Fail("Cannot replace", filename);
        } catch (...) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            throw;
        }
        // The rename has already happened, so a failure here gives false while the new file is in
        // place.
        SyncFolder(folder);
        return Task<bool>::FromResult(true);
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Save was not written: ") + e.what());
        return Task<bool>::FromResult(false);
    }
}

}  // namespace Corvid::Saves
