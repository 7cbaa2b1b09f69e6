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

// A "save.dat" at `level` under the shipped key, as the game writes it.
inline void PutShippedSave(const std::filesystem::path& folder, int level) {
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    SavePacker packer(SaveKeyMaterial::Resolve(
        Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption").get()));
    SaveRecordRegistry records;
    records.Register<LevelRecord>();
    Serialization serialization;
    SaveModel model;
    model.Header = {UtcNow(), 8};
    auto record = std::make_shared<LevelRecord>();
    record->Level = level;
    model.Components = {record};
    ASSERT_TRUE(LocalSaveWorker(folder).Write(packer.Pack(SaveParser(records, serialization).ToJson(model)), std::nullopt).Get());
}

}  // namespace SaveTests
