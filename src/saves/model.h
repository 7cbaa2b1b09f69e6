#pragma once
// The save model: a header and one record per saving module; and the serialization versions.

#include <memory>
#include <typeindex>
#include <vector>

#include "platform/di.h"
#include "saves/records.h"

namespace Corvid::Saves {

// Settings/SerializationVersion.
struct SerializationVersion final : Platform::SettingsAsset {
    int currentVersion = 8;
    int minimumVersion = 8;
};
void from_json(const nlohmann::json& json, SerializationVersion& value);

// The versions this build writes and still reads; read once from the settings asset.
struct Serialization {
    int CurrentVersion = 8;
    int MinimumVersion = 8;
};
// The container's one, from the bound SerializationVersion asset.
std::unique_ptr<Serialization> MakeSerialization(Platform::DiContainer& container);

struct SerializationHeader {
    SaveTime SaveTimestamp{};  // "saveDate"
    int Version = 0;           // "serializationVersion"

    static SerializationHeader New(SaveTime time, const Serialization& serialization) {
        return {time, serialization.CurrentVersion};
    }
};

// Optional comparable meta of a model; never stored in the file. No module of the game attaches one.
class SaveMeta {
public:
    struct CompareResult {
        bool AreEqual = false;
        const SaveMeta* BestOne = nullptr;
    };
    virtual ~SaveMeta() = default;
    virtual bool IsEqualTo(const SaveMeta& other) const = 0;
    virtual CompareResult CompareTo(const SaveMeta& other) const = 0;
};

// Metas of one class compare through the two hooks; a meta of another class is never equal.
template <class T>
class SaveMetaOf : public SaveMeta {
public:
    bool IsEqualTo(const SaveMeta& other) const final {
        auto* same = dynamic_cast<const T*>(&other);
        return same && IsEqualToInternal(*same);
    }
    CompareResult CompareTo(const SaveMeta& other) const final {
        auto* same = dynamic_cast<const T*>(&other);
        return same ? CompareToInternal(*same) : CompareResult{};
    }

protected:
    virtual bool IsEqualToInternal(const T& other) const = 0;
    virtual CompareResult CompareToInternal(const T& other) const = 0;
};

using RecordPtr = std::shared_ptr<const ISaveComponent>;

// A record as the file held it, kept because it could not be read into its class: written back
// unchanged under its name until its component really changes.
struct StoredRecord final : ISaveComponent {
    StoredRecord(std::type_index type, std::string name, SaveJson json)
        : Type(type), Name(std::move(name)), Json(std::move(json)) {}
    std::type_index Type;  // the record class it failed to read as
    std::string Name;      // its member name in the save
    SaveJson Json;
};

// The class of a StoredRecord that no class of this build reads (a newer build's record).
inline const std::type_index ForeignRecord = typeid(StoredRecord);

struct SaveModel {
    SerializationHeader Header;
    std::vector<RecordPtr> Components;  // one per record class; a StoredRecord stands for one that did not read
    std::shared_ptr<const SaveMeta> Meta;

    template <class T>
    const T* Get() const {
        for (auto& c : Components)
            if (auto* t = dynamic_cast<const T*>(c.get())) return t;
        return nullptr;
    }
};

using ModelPtr = std::shared_ptr<const SaveModel>;

struct SaveParsingResult {
    ModelPtr SaveModel;  // absent when nothing was read
    bool HasErrors = false;

    static SaveParsingResult Empty() { return {nullptr, false}; }
    static SaveParsingResult Corrupted() { return {nullptr, true}; }
    bool IsEmpty() const { return SaveModel == nullptr; }
};

}  // namespace Corvid::Saves
