// The program itself reads "save.dat" at start-up and hands the record to its saved component.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/harness.h"
#include "test_records.h"

namespace {

using namespace SaveTests;

// The level provider's record as the file holds it.
struct LevelRecord final : ISaveComponent {
    static constexpr const char* SaveName = "LevelSave";
    int Level = 1;
};
CORVID_SAVE_FIELDS(LevelRecord, Level)

TEST(HeadlessRun, ReadsTheSaveAtStartUp) {
    if (!std::filesystem::exists(SPLOTTER_BINARY)) GTEST_SKIP() << "the program is not built";
    Testing::TempDir data;
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    SavePacker packer(SaveKeyMaterial::Resolve(
        Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption").get()));
    SaveRecordRegistry records;
    records.Register<LevelRecord>();
    Serialization serialization;
    SaveModel model;
    model.Header = {UtcNow(), 8};
    auto level = std::make_shared<LevelRecord>();
    level->Level = 3;
    model.Components = {level};
    ASSERT_TRUE(LocalSaveWorker(data.Path()).Write(packer.Pack(SaveParser(records, serialization).ToJson(model)), std::nullopt).Get());

    auto command = std::string(SPLOTTER_BINARY) + " --headless --frames 60 --data-dir '" + data.Path().string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << output;
    }
    EXPECT_NE(output.find("Save read from save.dat"), std::string::npos) << output;
    EXPECT_EQ(output.find("Error while processing save"), std::string::npos) << output;
    EXPECT_NE(output.find("Loading level 3 "), std::string::npos) << output;
}

}  // namespace
