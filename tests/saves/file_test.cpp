// The save file channel and the read path: backup read-back, leftovers, and failing writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "support/harness.h"
#include "test_records.h"

namespace {

using namespace SaveTests;
using Platform::LogCapture;

// Every test gets its own temporary folder, codec and worker, and works on real files: a sample
// state is packed and written through the worker, then read back through the pipeline. The level
// stored in a state marks which write a file holds. Between write and read the tests damage,
// remove or plant files at the worker's main, backup and temporary paths, then check which state
// comes back and what was logged. Members are built in the order declared, so the worker can take
// the folder's path, and the folder is destroyed last.
struct FileFixture : ::testing::Test {
    Testing::TempDir dir;
    Codec codec;
    LocalSaveWorker worker{dir.Path()};

    // Waits for the result, so the files are settled when the next statement of a test looks at
    // them.
    bool Write(int level) { return worker.Write(codec.Pack(SampleModel(level)), std::nullopt).Get(); }
    SaveParsingResult Read() { return codec.pipeline.GetSaveModelAsync(worker, std::nullopt).Get(); }
    // Follows both pointers unchecked: a read that may fail needs its model checked first.
    static int LevelOf(const SaveParsingResult& r) { return r.SaveModel->Get<ProgressSave>()->level; }
    // Also creates the file if there is none, which is how a leftover temporary gets planted.
    void Damage(const std::filesystem::path& file) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage!";
    }
};

TEST_F(FileFixture, WriteKeepsThePreviousFileAsBackupAndLeavesNoTemporary) {
    ASSERT_TRUE(Write(1));
    // The first write has no earlier file to keep.
    EXPECT_FALSE(std::filesystem::exists(worker.BackupPath()));
    ASSERT_TRUE(Write(2));
    EXPECT_FALSE(std::filesystem::exists(worker.TempPath()));
    // Parses each file directly, past the fallback, so a wrong main file cannot hide behind a good
    // backup.
    EXPECT_EQ(LevelOf(codec.pipeline.Parse(ReadWholeFile(worker.FilePath()))), 2);
    EXPECT_EQ(LevelOf(codec.pipeline.Parse(ReadWholeFile(worker.BackupPath()))), 1);
}

TEST_F(FileFixture, ReadFallsBackToTheBackupOnlyForAnUnreadableFileAndSaysWhichFileWasUsed) {
    ASSERT_TRUE(Write(1));
    ASSERT_TRUE(Write(2));
    struct Case {
        const char* name;
        bool removeMain, damageMain, damageBackup;
        int expectLevel;  // 0: nothing readable
        bool expectErrors;
    } cases[] = {
        {"main file good", false, false, false, 2, false},
        // A missing main file is a reset (or a first launch): the backup's older state never comes back.
        {"main file missing", true, false, false, 0, false},
        {"main file damaged", false, true, false, 1, false},
        {"both damaged", false, true, true, 0, true},
        {"main missing, backup damaged", true, false, true, 0, false},
    };
    auto main = ReadWholeFile(worker.FilePath());
    auto backup = ReadWholeFile(worker.BackupPath());
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(worker.FilePath());
        std::ofstream(worker.FilePath(), std::ios::binary).write(reinterpret_cast<const char*>(main->data()), main->size());
        std::ofstream(worker.BackupPath(), std::ios::binary).write(reinterpret_cast<const char*>(backup->data()), backup->size());
        if (c.removeMain) std::filesystem::remove(worker.FilePath());
        if (c.damageMain) Damage(worker.FilePath());
        if (c.damageBackup) Damage(worker.BackupPath());
        LogCapture log;
        auto read = Read();
        EXPECT_EQ(read.HasErrors, c.expectErrors);
        if (c.expectLevel) {
            ASSERT_TRUE(read.SaveModel);
            EXPECT_EQ(LevelOf(read), c.expectLevel);
            EXPECT_TRUE(log.Contains(c.expectLevel == 2 ? "Save read from save.dat"
                                                        : "Save read from save.dat.bak: save.dat is missing or unreadable"));
        } else {
            EXPECT_FALSE(read.SaveModel);
        }
        EXPECT_EQ(log.Contains("Error while processing save by LocalSaveWorker: "), c.damageMain);
    }
}

TEST_F(FileFixture, NoFilesAtAllReadAsEmptyWithoutErrors) {
    LogCapture log;
    auto read = Read();
    EXPECT_FALSE(read.SaveModel);
    EXPECT_FALSE(read.HasErrors);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(FileFixture, TemporariesAreFreshNeverWrittenThroughAndLeftoversGo) {
    auto victim = dir.Path() / "victim.txt";
    std::ofstream(victim) << "not the game's";
    auto folder = dir.Path();
    auto tmp = worker.TempPath();
    struct Case {
        const char* name;
        std::filesystem::path at;
        std::function<void(const std::filesystem::path&)> plant;
    } cases[] = {
        {"a link at the old name", tmp, [&](auto& p) { std::filesystem::create_symlink(victim, p); }},
        {"a leftover of a killed write", std::filesystem::path(tmp) += ".Ab12Cd", [&](auto& p) { Damage(p); }},
        {"a dangling link", std::filesystem::path(tmp) += ".x", [&](auto& p) { std::filesystem::create_symlink(folder / "nowhere", p); }},
    };
    // Planted while a session is running (after its first write): never written through.
    ASSERT_TRUE(Write(1));
    int level = 1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant(c.at);
        // The cases write levels 2, 3 and 4, so the level read back proves that this very write
        // landed.
        ASSERT_TRUE(Write(++level));
        EXPECT_EQ(LevelOf(Read()), level);
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
    }
    // The next session's first write removes what earlier ones left.
    LocalSaveWorker next(folder);
    // Cleaning belongs to a worker's first write, hence a second worker on the same folder.
    ASSERT_TRUE(next.Write(codec.Pack(SampleModel(++level)), std::nullopt).Get());
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"save.dat", "save.dat.bak", "victim.txt"}));
}

TEST_F(FileFixture, FailedWriteIsLoggedKeepsThePreviousFileAndTheNextOneRetries) {
    ASSERT_TRUE(Write(1));
    // A folder where the backup must go makes the write fail, whoever runs the test.
    std::filesystem::create_directory(worker.BackupPath());
    // The entry inside keeps the folder from being replaced by a rename or removed as an empty
    // one.
    std::filesystem::create_directory(worker.BackupPath() / "x");
    {
        LogCapture log;
        EXPECT_FALSE(Write(2));
        EXPECT_TRUE(log.Contains("Save was not written: "));
    }
    EXPECT_EQ(LevelOf(Read()), 1);
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("save.dat.tmp")) << "a failed write left " << e.path();
    std::filesystem::remove_all(worker.BackupPath());
    // The same worker writes again, so a failure must not leave it stuck.
    EXPECT_TRUE(Write(3));
    EXPECT_EQ(LevelOf(Read()), 3);
}

TEST_F(FileFixture, VanishedFolderIsMadeAgain) {
    LocalSaveWorker nested(dir.Path() / "gone");
    ASSERT_TRUE(nested.Write(codec.Pack(SampleModel(2)), std::nullopt).Get());
    std::filesystem::remove_all(dir.Path() / "gone");
    // This worker has already written once, so making the folder cannot be a step of the first
    // write alone.
    EXPECT_TRUE(nested.Write(codec.Pack(SampleModel(3)), std::nullopt).Get());
    EXPECT_EQ(LevelOf(codec.pipeline.GetSaveModelAsync(nested, std::nullopt).Get()), 3);
}

}  // namespace
