#pragma once
// The save file channel: "save.dat" in the persistent data folder, written safely.
//
// A write goes to a fresh temporary file beside "save.dat" (created exclusively under a unique name,
// never through an existing name or link), which is flushed to the disk before anything else happens;
// the current file is then hard-linked as "save.dat.bak" and the temporary renamed over "save.dat" (an
// atomic replace, so "save.dat" exists at every moment), and the folder is synced. An interrupted
// write leaves either the old or the new file in place, and the backup holds the one before. Bytes
// equal to the current file are not written again, so a second channel on the same file leaves the
// backup holding the previous state. Failures are logged here, at the write boundary, and give false;
// the previous file stays intact.
//
// Reads take regular files only, never more than MaxSaveFileBytes. A file the read path could not use
// is never destroyed: the first write of the session moves it aside as
// "save.dat.unreadable-<UTC time>" (the newest few are kept) before anything replaces it.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/types.h>

#include "platform/engine.h"
#include "saves/save_io.h"

namespace Corvid::Saves {

inline constexpr std::size_t MaxSaveFileBytes = 4u << 20;  // our saves are a few hundred bytes
inline constexpr std::size_t KeptUnreadableSaves = 3;

class LocalSaveWorker final : public ISaveIoWorker {
public:
    explicit LocalSaveWorker(const Platform::DataFolder& folder) : filename(folder.path / "save.dat") {}

    Task<std::optional<SaveBytes>> Read(const std::optional<std::string>& key) override;
    std::string SourceName() const override { return filename.filename().string(); }
    std::optional<std::string> BackupName() const override { return BackupPath().filename().string(); }
    Task<std::optional<SaveBytes>> ReadBackup(const std::optional<std::string>& key) override;
    void KeepUnreadable(bool backup) override;
    // "save.dat.v<version>", replaced whole (a newer drop of the same version is the one to keep).
    void KeepDropped(const SaveBytes& raw, int version) override;
    Task<bool> Write(const SaveBytes& data, const std::optional<std::string>& key) override;

    const std::filesystem::path& FilePath() const { return filename; }
    std::filesystem::path BackupPath() const { return std::filesystem::path(filename) += ".bak"; }
    // Where a write's temporary files go: "save.dat.tmp.XXXXXX".
    std::filesystem::path TempPath() const { return std::filesystem::path(filename) += ".tmp"; }

private:
    // Which file was read: a set-aside moves it only if it is still that file.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Slot {
        std::optional<Identity> read;     // the file as last read
        std::optional<Identity> setAside; // unreadable: move it away before the first write replaces it
    };

    std::optional<SaveBytes> ReadFile(const std::filesystem::path& file, Slot& slot);
    void SetAsideUnreadable(const std::filesystem::path& file, Slot& slot);
    void RemoveLeftoverTemporaries();

    std::filesystem::path filename;
    std::mutex mutex;  // the slots: read on the main thread, set aside on the writer's thread
    Slot main, backup;
    bool leftoversRemoved = false;  // under `mutex`; once per session, before the first write
};

// The bytes of `file`, absent when it does not exist; throws when it exists but is not a regular
// file, is larger than MaxSaveFileBytes or cannot be read.
std::optional<SaveBytes> ReadWholeFile(const std::filesystem::path& file);

}  // namespace Corvid::Saves
