#pragma once
// The whole read path: bytes -> Unpack -> ConvertToLatest -> FromJson.

#include "saves/save_converter.h"
#include "saves/save_io.h"
#include "saves/save_parser.h"

namespace Corvid::Saves {

class SavePipeline {
public:
    SavePipeline(ISavePacker& packer, ISaveConverter& converter, ISaveParser& parser)
        : packer(packer), converter(converter), parser(parser) {}

    // No bytes -> Empty; any error -> logged "Error while processing save by {0}: {1}", Corrupted. When
    // the reader's file exists and is unreadable, its backup goes through the same path; the log says
    // which file was used. A missing file reads as Empty, whatever the backup holds.
    Task<SaveParsingResult> GetSaveModelAsync(ISaveIoReader& reader, std::optional<std::string> cid);
    // Bytes already read, through the same steps (no logging of the source).
    SaveParsingResult Parse(const std::optional<SaveBytes>& raw) const;
    // The indented JSON text of a model, for diagnostics.
    std::string ToJson(const SaveModel& model) const;

private:
    Task<SaveParsingResult> ReadThrough(ISaveIoReader& reader, const std::optional<std::string>& cid, bool backup);

    ISavePacker& packer;
    ISaveConverter& converter;
    ISaveParser& parser;
};

}  // namespace Corvid::Saves
