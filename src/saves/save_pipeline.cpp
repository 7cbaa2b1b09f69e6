#include "saves/save_pipeline.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Saves {

using Platform::Log;

SaveParsingResult SavePipeline::Parse(const std::optional<SaveBytes>& raw) const {
    if (!raw) return SaveParsingResult::Empty();
    auto json = packer.Unpack(raw);
    converter.ConvertToLatest(json);
    return {parser.FromJson(json), false};
}

Task<SaveParsingResult> SavePipeline::ReadThrough(ISaveIoReader& reader, const std::optional<std::string>& cid, bool backup) {
    std::string readerName = Platform::ShortName(typeid(reader));
    std::string error;
    try {
        // Tasks are kept in locals before awaiting: temporaries inside co_await expressions are fragile.
        auto reading = backup ? reader.ReadBackup(cid) : reader.Read(cid);
        auto raw = co_await reading;
        if (!raw) co_return SaveParsingResult::Empty();
        auto json = packer.Unpack(raw);
        // A dropped save is copied now: the first write of this session would replace the file.
        if (auto dropped = converter.ConvertToLatest(json)) reader.KeepDropped(*raw, *dropped);
        co_return SaveParsingResult{parser.FromJson(json), false};
    } catch (const UndecryptableSave& e) {
        error = fmt::format("{0} {1}", backup ? reader.BackupName().value_or("") : reader.SourceName(), e.what());
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error(fmt::format("Error while processing save by {0}: {1}", readerName, error));
    // It exists but is of no use to this build: it must not be overwritten unseen.
    reader.KeepUnreadable(backup);
    co_return SaveParsingResult::Corrupted();
}

Task<SaveParsingResult> SavePipeline::GetSaveModelAsync(ISaveIoReader& reader, std::optional<std::string> cid) {
    auto primaryRead = ReadThrough(reader, cid, false);
    auto primary = co_await primaryRead;
    if (primary.SaveModel) {
        Log::Info(fmt::format("Save read from {0}", reader.SourceName()));
        co_return primary;
    }
    // A missing file is a reset or a first launch, never a reason to bring back the backup's older
    // state: the backup stands in only for a file that exists and cannot be read.
    if (!primary.HasErrors) co_return primary;
    if (auto backupName = reader.BackupName()) {
        auto backupRead = ReadThrough(reader, cid, true);
        auto backup = co_await backupRead;
        if (backup.SaveModel) {
            Log::Warning(fmt::format("Save read from {0}: {1} is missing or unreadable", *backupName, reader.SourceName()));
            co_return backup;
        }
        // Nothing usable in either: a damaged backup still means the save was lost, not never made.
        if (backup.HasErrors) co_return SaveParsingResult::Corrupted();
    }
    co_return primary;
}

std::string SavePipeline::ToJson(const SaveModel& model) const { return parser.ToJson(model).dump(4); }

}  // namespace Corvid::Saves
