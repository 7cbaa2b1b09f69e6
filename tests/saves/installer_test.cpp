// The saves module's self-checks over its two settings assets.

#include <gtest/gtest.h>

#include <fstream>

#include "saves/saves.h"
#include "support/harness.h"

namespace {

using Corvid::Saves::SavesInstaller;

// One row of the table. `errors` is the exact list expected, in order, and an empty list also
// means that Verify must report success.
struct Assets {
    const char* name;
    const char* version;     // Settings/SerializationVersion.json, or null for none
    const char* encryption;  // Settings/SaveEncryption.json, or null for none
    std::vector<std::string> errors;
};

TEST(SavesSelfCheck, VersionsAndKeyMaterialAreChecked) {
    const char* goodVersion = R"({"currentVersion": 8, "minimumVersion": 8})";
    // 64 hex digits of key data and 16 of salt. The "short salt" row keeps the key data and cuts
    // the salt to 4 digits.
    const char* goodKey = R"({"keyData": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "salt": "0011223344556677"})";
    // A failing row spoils one asset and keeps the other good, so its list holds a single message.
    // The 0/0 row is not below its own minimum, so it gives the "positive number" error alone.
    Assets cases[] = {
        {"both good", goodVersion, goodKey, {}},
        {"no version asset", nullptr, goodKey,
         {"SerializationVersion asset is missing: add resources/Settings/SerializationVersion.json, e.g. "
          "{\"currentVersion\": 1, \"minimumVersion\": 1} (resources are read at start-up; no rebuild needed)"}},
        {"current below minimum", R"({"currentVersion": 7, "minimumVersion": 8})", goodKey,
         {"Current serialization version is less than minimum"}},
        {"zero versions", R"({"currentVersion": 0, "minimumVersion": 0})", goodKey,
         {"Serialization version is less than or equal to 0. Please make sure version is positive number"}},
        {"no key asset", goodVersion, nullptr, {"Save encryption key data is missing"}},
        {"short salt", goodVersion, R"({"keyData": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "salt": "0011"})",
         {"Save encryption salt must be 16 hex digits"}},
        {"broken key asset", goodVersion, R"({"keyData": "00112233445566778899aabbccdd)", {"SaveEncryption asset is malformed"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir resources;
        std::filesystem::create_directories(resources.Path() / "Settings");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the engine below is given the folder.
        if (c.version) std::ofstream(resources.Path() / "Settings" / "SerializationVersion.json") << c.version;
        if (c.encryption) std::ofstream(resources.Path() / "Settings" / "SaveEncryption.json") << c.encryption;
        Testing::TestEngine test(resources.Path());
        Corvid::AppContainer container;
        container.Bind<Platform::Resources>().FromInstance(test.Engine().GetResources());
        SavesInstaller installer;
        installer.SetContainer(container);
        auto result = installer.Verify();
        EXPECT_EQ(result.Verified, c.errors.empty());
        // A result without an error list compares as an empty one, which lets the good row share
        // this check.
        EXPECT_EQ(result.Errors.value_or(std::vector<std::string>{}), c.errors);
    }
}

}  // namespace
