#pragma once
// The save file channel: "save.dat" in the persistent data folder, written safely.
//
// A write goes to "save.dat.tmp", which is flushed to the disk before anything else happens; the
// current file is then hard-linked as "save.dat.bak" and the ".tmp" renamed over "save.dat" (an atomic
// replace, so "save.dat" exists at every moment), and the folder is synced. An interrupted write leaves
// either the old or the new file in place, and the backup holds the one before. Failures are logged
// here, at the write boundary, and give false; the previous file stays intact.

#include <filesystem>

#include "saves/save_io.h"

namespace Corvid::Saves {

class LocalSaveWorker final : public ISaveIoWorker {
public:
    explicit LocalSaveWorker(std::filesystem::path folder) : filename(std::move(folder) / "save.dat") {}

    Task<std::optional<SaveBytes>> Read(const std::optional<std::string>& key) override;
    std::string SourceName() const override { return filename.filename().string(); }
    std::optional<std::string> BackupName() const override { return BackupPath().filename().string(); }
    Task<std::optional<SaveBytes>> ReadBackup(const std::optional<std::string>& key) override;
    Task<bool> Write(const SaveBytes& data, const std::optional<std::string>& key) override;

    const std::filesystem::path& FilePath() const { return filename; }
    std::filesystem::path BackupPath() const { return std::filesystem::path(filename) += ".bak"; }
    std::filesystem::path TempPath() const { return std::filesystem::path(filename) += ".tmp"; }

private:
    std::filesystem::path filename;
};

// The bytes of `file`, absent when it does not exist; throws when it exists but cannot be read.
std::optional<SaveBytes> ReadWholeFile(const std::filesystem::path& file);

}  // namespace Corvid::Saves
