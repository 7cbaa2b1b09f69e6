#pragma once
// The JSON form of a model: "header", then one member per record, named by the record's save name.

#include <optional>

#include "saves/model.h"

namespace Corvid::Saves {

class ISaveParser {
public:
    virtual ~ISaveParser() = default;
    virtual ModelPtr FromJson(const std::optional<SaveJson>& json) const = 0;  // absent for absent input
    virtual SaveJson ToJson(const SaveModel& model) const = 0;
};

class SaveParser final : public ISaveParser {
public:
    SaveParser(const SaveRecordRegistry& records, const Serialization& serialization)
        : records(records), serialization(serialization) {}

    // Members of unregistered names are kept as foreign StoredRecords (ForeignRecord), so a save of a
    // newer build loses nothing. A record that does not read is logged and kept as a StoredRecord
    // holding its JSON, so the file keeps it while the others load. A record present under its name
    // and its former name is read from its name.
    ModelPtr FromJson(const std::optional<SaveJson>& json) const override;
    // Records of unregistered classes are skipped.
    SaveJson ToJson(const SaveModel& model) const override;

private:
    const SaveRecordRegistry& records;
    const Serialization& serialization;
};

// The record class a model component stands for (a StoredRecord's class is the one it failed to read as).
std::type_index RecordClassOf(const ISaveComponent& record);

// "serializationVersion" as an integer or a decimal text; 0 when missing or unreadable.
int ReadSerializationVersion(const SaveJson& header);

}  // namespace Corvid::Saves
