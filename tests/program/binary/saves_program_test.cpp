// The program itself against hostile save folders: special and oversized files, unusable key
// material, a second program on the same folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fmt/format.h>

#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "platform/engine.h"
#include "program_run.h"
#include "saves/shipped_save.h"
#include "saves/test_records.h"
#include "support/harness.h"

namespace {

using namespace SaveTests;
using namespace std::chrono_literals;

// Every entry of the folder: name -> size, modification time and (for regular files) bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        ::lstat(e.path().c_str(), &info);
        auto state = fmt::format("{0}/{1}/{2}.{3}", info.st_mode, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode) && info.st_size < (1 << 20)) {
            std::ifstream in(e.path(), std::ios::binary);
            state += '/';
            state.append(std::istreambuf_iterator<char>(in), {});
        }
        out[e.path().filename().string()] = state;
    }
    return out;
}

std::vector<std::string> Headless(const std::filesystem::path& data, int frames = 60) {
    return {"--headless", "--frames", std::to_string(frames), "--data-dir", data.string()};
}

TEST(ProgramSaves, SpecialAndOversizedSaveFilesNeitherBlockNorFillMemory) {
    struct Case {
        const char* name;
        const char* file;  // "save.dat" or "save.dat.bak"
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a named pipe", "save.dat", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", "save.dat", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a 3 GB sparse file", "save.dat", [](auto& p) {
             std::ofstream(p).put('x');
             std::filesystem::resize_file(p, 3ull << 30);
         }},
        {"a file just over the cap", "save.dat", [](auto& p) {
             std::ofstream(p).put('x');
             std::filesystem::resize_file(p, MaxSaveFileBytes + 1);
         }},
        {"a folder", "save.dat", [](auto& p) { std::filesystem::create_directories(p / "inside"); }},
        // The backup is read only for a save.dat that exists and cannot be read.
        {"a pipe as the backup of a damaged save", "save.dat.bak", [](auto& p) {
             std::ofstream(p.parent_path() / "save.dat") << "not a save";
             ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        c.make(data.Path() / c.file);
        auto run = RunProgram(Headless(data.Path()), {}, 60s);
        EXPECT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_LT(run.peakKb, 1024 * 1024) << "read into memory";  // sanitizer builds start near 200 MB
        EXPECT_TRUE(run.Says("Error while processing save by LocalSaveWorker")) << run.output;
        EXPECT_TRUE(run.Says("Loading level 1 ")) << run.output;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(data.Path() / c.file))) << "the file was removed";
    }
}

TEST(ProgramSaves, UnusableKeyMaterialSwitchesSavingOffAndThePlayGoesOn) {
    auto shipped = std::filesystem::path(SPLOTTER_RESOURCES_DIR);
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        const char* asset;  // replaces Settings/SaveEncryption.json; "" removes it; null keeps it
        const char* selfCheck;
    } cases[] = {
        {"key data from the environment is not hex", {"SPLOTTER_SAVE_KEY_DATA=not-hex"}, nullptr,
         "Save encryption key data must be 64 hex digits"},
        {"salt from the environment is short", {"SPLOTTER_SAVE_SALT=0011"}, nullptr, "Save encryption salt must be 16 hex digits"},
        {"no asset", {}, "", "Save encryption key data is missing"},
        {"asset is not JSON", {}, R"({"keyData": "00112233)", "SaveEncryption asset is malformed"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data, resources;
        std::vector<std::string> environment = c.environment;
        if (c.asset) {
            std::filesystem::copy(shipped, resources.Path(), std::filesystem::copy_options::recursive);
            auto asset = resources.Path() / "Settings" / "SaveEncryption.json";
            std::filesystem::remove(asset);
            if (*c.asset) std::ofstream(asset) << c.asset;
            environment.push_back("SPLOTTER_RESOURCES=" + resources.Path().string());
        }
        PutShippedSave(data.Path(), 3);
        auto saveBefore = Snapshot(data.Path());
        auto run = RunProgram(Headless(data.Path(), 120), environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Says("Module Corvid.Saves has errors:\n" + std::string(c.selfCheck))) << run.output;
        EXPECT_EQ(run.Count("Saving is switched off for this session"), 1u) << run.output;
        EXPECT_TRUE(run.Says("Loading level 1 ")) << run.output;
        EXPECT_FALSE(run.Says("terminate")) << run.output;
        auto after = Snapshot(data.Path());
        for (auto* name : {"save.dat"}) EXPECT_EQ(after[name], saveBefore[name]) << name << " was touched";
        EXPECT_FALSE(after.contains("save.dat.bak"));
    }
}

// True while some process holds the folder's lock.
bool LockHeld(const std::filesystem::path& folder) {
    Platform::DataFolderLock probe(folder);
    return probe.State() == Platform::DataFolderLock::Outcome::Busy;
}

TEST(ProgramSaves, ASecondProgramOnTheFolderSaysSoInOneLineAndExitsThreeTouchingNothing) {
    Testing::TempDir data;
    PutShippedSave(data.Path(), 4);
    {
        // Held by this test: the folder must look the same after the refused run.
        Platform::DataFolderLock holder(data.Path());
        ASSERT_EQ(holder.State(), Platform::DataFolderLock::Outcome::Held);
        auto before = Snapshot(data.Path());
        auto refused = RunProgram(Headless(data.Path()));
        EXPECT_EQ(refused.exitCode, 3) << refused.output;
        EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
        EXPECT_TRUE(refused.Says("in use by another splotter")) << refused.output;
        EXPECT_EQ(Snapshot(data.Path()), before);
    }
    // Held by a running program.
    std::thread first([&] { RunProgram(Headless(data.Path(), 3'000'000), {}, 4s); });  // killed at the limit
    for (int i = 0; i < 400 && !LockHeld(data.Path()); ++i) std::this_thread::sleep_for(25ms);
    bool held = LockHeld(data.Path());
    EXPECT_TRUE(held);
    if (held) {
        auto second = RunProgram(Headless(data.Path()));
        EXPECT_EQ(second.exitCode, 3) << second.output;
        EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
    }
    first.join();
    // Free again: the next program plays from the save.
    auto after = RunProgram(Headless(data.Path()));
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_TRUE(after.Says("Loading level 4 ")) << after.output;
}

}  // namespace

namespace {

// Something planted at the lock file's name, pointing (where it points) at `outside`.
struct OddLock {
    const char* what;
    const char* described;  // how the log line names it
    void (*plant)(const std::filesystem::path& at, const std::filesystem::path& outside);
};

const OddLock OddLocks[] = {
    {"a folder", "a folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }},
    {"a link to an outside file", "a link", [](const auto& at, const auto& outside) {
         std::ofstream(outside) << "outside";
         std::filesystem::create_symlink(outside, at);
     }},
    {"a dangling link", "a link", [](const auto& at, const auto& outside) { std::filesystem::create_symlink(outside, at); }},
};

bool IsRegularFile(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// An odd thing at "splotter.lock", planted before the first program and again while it runs: the first
// moves it aside with one log line, the second still refuses with exit 3, nothing outside is touched.
TEST(ProgramSaves, AnOddThingAtTheLockNameNeverLetsASecondProgramIn) {
    struct Outcome {
        ProgramRun first, second;
        bool held = false;
    };
    std::vector<std::unique_ptr<Testing::TempDir>> folders;
    std::vector<std::future<Outcome>> runs;
    for (auto& odd : OddLocks) {
        folders.push_back(std::make_unique<Testing::TempDir>());
        auto root = folders.back()->Path();
        runs.push_back(std::async(std::launch::async, [&odd, root] {
            auto data = root / "data", outside = root / "outside";
            std::filesystem::create_directory(data);
            PutShippedSave(data, 4);
            auto lock = data / Platform::DataFolderLock::FileName;
            odd.plant(lock, outside);
            Outcome out;
            std::thread first([&] { out.first = RunProgram(Headless(data, 3'000'000), {}, 4s); });  // killed at the limit
            // The first program has moved the odd thing aside and locks a file of its own.
            for (int i = 0; i < 400 && !IsRegularFile(lock); ++i) std::this_thread::sleep_for(10ms);
            std::this_thread::sleep_for(200ms);
            std::error_code ec;
            std::filesystem::remove(outside, ec);
            std::filesystem::remove(lock, ec);
            odd.plant(lock, outside);  // and again, under the running program
            out.held = true;
            out.second = RunProgram(Headless(data));
            first.join();
            return out;
        }));
    }
    for (size_t i = 0; i < std::size(OddLocks); ++i) {
        auto& odd = OddLocks[i];
        SCOPED_TRACE(odd.what);
        auto [first, second, held] = runs[i].get();
        auto root = folders[i]->Path();
        ASSERT_TRUE(held);
        EXPECT_EQ(second.exitCode, 3) << second.output;
        EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
        EXPECT_EQ(first.Count(fmt::format("splotter.lock in the data folder was {0}; it is kept as splotter.lock.unreadable-",
                                          odd.described)),
                  1u)
            << first.output;
        EXPECT_TRUE(first.Says("Loading level 4 ")) << first.output;
        // Nothing outside the folder was written or created through the planted link.
        std::error_code ec;
        if (std::string(odd.what) == "a link to an outside file") {
            std::ifstream in(root / "outside");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
        } else {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root / "outside", ec)));
        }
    }
}

namespace {

std::vector<std::string> AutoplayOne(const std::filesystem::path& data) {
    return {"--headless", "--autoplay", "--levels", "1", "--frames", "60000", "--data-dir", data.string()};
}

}  // namespace

// The records of the score, the weapon and the ad switch were once written under other names: a save
// under either set is read whole, and the next write uses the current names only.
TEST(ProgramSaves, RecordsUnderTheirNamesOrTheirFormerNamesAreReadAndWrittenBackUnderTheirNames) {
    struct Names {
        const char* what;
        const char *player, *score, *ads;
    };
    const Names current{"current names", "PlayerData", "Score", "Ads"};
    for (auto& names : {current, Names{"former names", "PlayerDataSave", "ScoreSave", "AdDisableSaveData"}}) {
        SCOPED_TRACE(names.what);
        Testing::TempDir data;
        auto json = ShippedSaveJson(3);
        // A best score no single level reaches, and a weapon this build does not know (kept as saved).
        json[names.score] = {{"BestScore", 1'000'000'000}, {"CurrentScore", 0}};
        json[names.player] = {{"WeaponId", "WeaponOfALaterBuild"}};
        json[names.ads] = {{"ShouldDisable", true}};
        PutShippedSaveJson(data.Path(), json);
        auto run = RunProgram(AutoplayOne(data.Path()));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Says("Loading level 3 ")) << run.output;
        EXPECT_TRUE(run.Says("best score 1000000000\n")) << run.output;
        auto written = ReadShippedSaveJson(data.Path());
        ASSERT_TRUE(written);
        for (auto* former : {"PlayerDataSave", "ScoreSave", "AdDisableSaveData"}) EXPECT_FALSE(written->contains(former)) << former;
        EXPECT_EQ(written->at(current.score).at("BestScore"), 1'000'000'000) << written->dump();
        EXPECT_EQ(written->at(current.player).at("WeaponId"), "WeaponOfALaterBuild") << written->dump();
        EXPECT_EQ(written->at(current.ads).at("ShouldDisable"), true) << written->dump();
    }
}

// A save of a later build keeps its version when this one writes it: a downgraded mark would make
// that build run its converters over data that is already converted.
TEST(ProgramSaves, ASaveOfALaterVersionKeepsItsVersionWhenWritten) {
    Testing::TempDir data;
    auto json = ShippedSaveJson(3);
    json["header"]["serializationVersion"] = 99;
    PutShippedSaveJson(data.Path(), json);
    auto before = ReadWholeFile(data.Path() / "save.dat");
    auto run = RunProgram(AutoplayOne(data.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("Loading level 3 ")) << run.output;
    EXPECT_NE(ReadWholeFile(data.Path() / "save.dat"), before) << "nothing was written";
    auto written = ReadShippedSaveJson(data.Path());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->at("header").at("serializationVersion"), 99) << written->dump();
}

// The highest level a save can hold is read as the highest level the game counts to, plays, and a win
// there stays there instead of wrapping the number around.
TEST(ProgramSaves, AWinOnTheHighestSavedLevelDoesNotWrap) {
    constexpr int Highest = 1'000'000'000;
    Testing::TempDir data;
    PutShippedSave(data.Path(), INT32_MAX);
    auto run = RunProgram(AutoplayOne(data.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says(fmt::format("Save value LevelSave.Level = {0} is outside 1..{1}; {1} is used", INT32_MAX, Highest)))
        << run.output;
    EXPECT_TRUE(run.Says(fmt::format("Level {0}: won", Highest))) << run.output;
    EXPECT_TRUE(run.Says(fmt::format("saved level {0},", Highest))) << run.output;
    auto written = ReadShippedSaveJson(data.Path());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->at("LevelSave").at("Level"), Highest) << written->dump();
}

// A missing save.dat is a first launch or a reset: a backup left beside it is not the progress.
TEST(ProgramSaves, ABackupWithoutItsSaveIsNotReadAndANewGameStarts) {
    Testing::TempDir data;
    PutShippedSave(data.Path(), 4);
    std::filesystem::rename(data.Path() / "save.dat", data.Path() / "save.dat.bak");
    auto run = RunProgram(Headless(data.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("Loading level 1 ")) << run.output;
    EXPECT_FALSE(run.Says("Loading level 4 ")) << run.output;
    EXPECT_FALSE(run.Says("save.dat.bak")) << run.output;
}
