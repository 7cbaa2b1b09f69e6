#pragma once
// A "save.dat" written the way the game writes it, for tests that run the program over it.

#include <gtest/gtest.h>

#include "test_records.h"

namespace SaveTests {

// The level provider's record as the file holds it.
struct LevelRecord final : ISaveComponent {
    static constexpr const char* SaveName = "LevelSave";
    int Level = 1;
};
CORVID_SAVE_FIELDS(LevelRecord, Level)

inline SavePacker ShippedPacker() {
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    return SavePacker(SaveKeyMaterial::Resolve(
        Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption").get()));
}

// The JSON of a save at `level`, header included, for a test to add records or change the header.
inline SaveJson ShippedSaveJson(int level) {
    SaveRecordRegistry records;
    records.Register<LevelRecord>();
    Serialization serialization;
    SaveModel model;
    model.Header = {UtcNow(), 8};
    auto record = std::make_shared<LevelRecord>();
    record->Level = level;
    model.Components = {record};
    return SaveParser(records, serialization).ToJson(model);
}

// `json` as "save.dat" under the shipped key.
inline void PutShippedSaveJson(const std::filesystem::path& folder, const SaveJson& json) {
    ASSERT_TRUE(LocalSaveWorker(folder).Write(ShippedPacker().Pack(json), std::nullopt).Get());
}

// The JSON the program left in "save.dat"; absent when there is no readable save.
inline std::optional<SaveJson> ReadShippedSaveJson(const std::filesystem::path& folder) {
    return ShippedPacker().Unpack(ReadWholeFile(folder / "save.dat"));
}

// A "save.dat" at `level` under the shipped key, as the game writes it.
inline void PutShippedSave(const std::filesystem::path& folder, int level) { PutShippedSaveJson(folder, ShippedSaveJson(level)); }

}  // namespace SaveTests
