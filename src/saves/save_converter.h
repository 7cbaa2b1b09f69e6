#pragma once
// Version upgrades of a save's JSON object, applied in ascending goal version.

#include <memory>
#include <optional>
#include <vector>

#include "saves/model.h"
#include "saves/records.h"

namespace Corvid::Saves {

class IncrementalSaveConverter {
public:
    virtual ~IncrementalSaveConverter() = default;
    // False without a "header"; otherwise asks CanConvertFromVersion of its "serializationVersion".
    bool CanConvert(const SaveJson& json) const;
    virtual bool CanConvertFromVersion(int version) const = 0;
    virtual int GoalVersion() const = 0;
    // True when Convert leaves nothing of the save: the read path keeps a copy of the file first.
    virtual bool Drops() const { return false; }
    // Writes GoalVersion into the header as decimal text, then ConvertInternal.
    void Convert(SaveJson& json) const;

protected:
    virtual void ConvertInternal(SaveJson& json) const = 0;
};

// Saves older than the minimum lose every member, the header included: they read as an empty model.
class DropOlderSavesConverter final : public IncrementalSaveConverter {
public:
    explicit DropOlderSavesConverter(int minVersionNotToDrop) : minVersionNotToDrop(minVersionNotToDrop) {}
    bool CanConvertFromVersion(int version) const override { return version < minVersionNotToDrop; }
    int GoalVersion() const override { return minVersionNotToDrop; }
    bool Drops() const override { return true; }

protected:
    void ConvertInternal(SaveJson& json) const override { json = SaveJson::object(); }

private:
    int minVersionNotToDrop;
};

class ISaveConverter {
public:
    virtual ~ISaveConverter() = default;
    virtual void AddConverter(std::unique_ptr<IncrementalSaveConverter> converter) = 0;
    // Converts in place; absent stays absent. Returns the version of a save that a converter dropped.
    virtual std::optional<int> ConvertToLatest(std::optional<SaveJson>& json) const = 0;
};

class SaveConverter final : public ISaveConverter {
public:
    SaveConverter() = default;
    // With the one converter this build needs: saves older than the minimum version start afresh.
    explicit SaveConverter(const Serialization& serialization) {
        AddConverter(std::make_unique<DropOlderSavesConverter>(serialization.MinimumVersion));
    }

    void AddConverter(std::unique_ptr<IncrementalSaveConverter> converter) override;
    std::optional<int> ConvertToLatest(std::optional<SaveJson>& json) const override;

private:
    std::vector<std::unique_ptr<IncrementalSaveConverter>> converters;  // kept in ascending goal, stable
};

}  // namespace Corvid::Saves
