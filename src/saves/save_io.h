#pragma once
// The two ends of a save channel: a reader and a writer of raw bytes.

#include <optional>
#include <string>

#include "platform/async.h"
#include "platform/di.h"
#include "saves/save_packer.h"

namespace Corvid::Saves {

using Platform::Task;

class ISaveIoReader {
public:
    virtual ~ISaveIoReader() = default;
    // Absent when there is nothing to read. The program always passes an absent key.
    virtual Task<std::optional<SaveBytes>> Read(const std::optional<std::string>& key) = 0;
    // What the reader reads, for log texts ("save.dat").
    virtual std::string SourceName() const = 0;
    // A second copy to fall back on when the first is missing or unreadable; none by default.
    virtual std::optional<std::string> BackupName() const { return std::nullopt; }
    virtual Task<std::optional<SaveBytes>> ReadBackup(const std::optional<std::string>&) {
        return Task<std::optional<SaveBytes>>::FromResult(std::nullopt);
    }
    // What was just read (the backup when `backup`) exists but could not be used: keep it from being
    // overwritten. Nothing by default.
    virtual void KeepUnreadable(bool backup) { (void)backup; }
    // What was just read is a save of `version` that this build drops: keep `raw` under a name of
    // that version, so that a build which reads it can still have it. Nothing by default.
    virtual void KeepDropped(const SaveBytes& raw, int version) { (void)raw, (void)version; }
};

class ISaveIoWriter {
public:
    virtual ~ISaveIoWriter() = default;
    // True on success. May be called from a worker thread.
    virtual Task<bool> Write(const SaveBytes& data, const std::optional<std::string>& key) = 0;
};

class ISaveIoWorker : public ISaveIoReader, public ISaveIoWriter {};

enum class SaveOrigin { Local = 0, Remote = 1 };
// The container id of a channel's worker: "Local" or "Remote".
inline std::string SaveOriginId(SaveOrigin origin) { return origin == SaveOrigin::Local ? "Local" : "Remote"; }

// The container's two channels, by their ids "Local" and "Remote".
struct SaveChannels {
    ISaveIoWorker& Local;
    ISaveIoWorker& Remote;
};
// The container's one: the two workers are told apart by their ids, which constructors cannot express.
inline std::unique_ptr<SaveChannels> MakeSaveChannels(Platform::DiContainer& container) {
    return std::make_unique<SaveChannels>(SaveChannels{container.Resolve<ISaveIoWorker>(SaveOriginId(SaveOrigin::Local)),
                                                       container.Resolve<ISaveIoWorker>(SaveOriginId(SaveOrigin::Remote))});
}

}  // namespace Corvid::Saves
