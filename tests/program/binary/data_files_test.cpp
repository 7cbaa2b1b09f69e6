// The splotter binary over a data folder where every file it writes has been replaced by something
// odd: a link to a file elsewhere, a link to nothing, a second name of a file elsewhere, a folder. A
// short run writes nothing outside the folder and creates nothing there; what was planted is moved
// aside or, for the writers that replace their file whole, replaced by a rename.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "splotter_run.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

struct DataFile {
    const char* name;
    // Whole-file writers rename a fresh file over the name, which replaces a link or a second name
    // without writing through it; only a folder there is moved aside. Writers that open the file in
    // place move aside whatever is not a file of their own.
    bool replacedWhole;
    // A journal is opened at its first event, which a one-level run may not send that service, and the
    // schedule is written when it changes, which an empty one left by a dangling link does not. Such
    // a file is still checked for what must never happen: a write through what was planted.
    bool writtenEveryRun = true;
};

const DataFile DataFiles[] = {
    {"save.dat", true},
    {"cache.dat", true},
    {"prefs.json", true},
    {"local_notifications.json", true, false},
    {"analytics_firebase.jsonl", false},
    {"analytics_appsflyer.jsonl", false, false},
    {"analytics_appmetrica.jsonl", false},
    {"analytics_facebook.jsonl", false},
    {"appsflyer_install", false},
};

enum class Odd { LinkToFile, DanglingLink, HardLink, Folder };

struct OddKind {
    const char* what;
    Odd odd;
};

const OddKind OddKinds[] = {
    {"a link to an outside file", Odd::LinkToFile},
    {"a link to a missing outside path", Odd::DanglingLink},
    {"a second name of an outside file", Odd::HardLink},
    {"a folder", Odd::Folder},
};

// A whole line, as a journal would end: appended to through a link, it would show.
const std::string OutsideBytes = "the user's own file, not the game's\n";

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Plant(Odd odd, const fs::path& at, const fs::path& outside) {
    switch (odd) {
        case Odd::LinkToFile:
            std::ofstream(outside, std::ios::binary) << OutsideBytes;
            fs::create_symlink(outside, at);
            break;
        case Odd::DanglingLink: fs::create_symlink(outside, at); break;
        case Odd::HardLink:
            std::ofstream(outside, std::ios::binary) << OutsideBytes;
            fs::create_hard_link(outside, at);
            break;
        case Odd::Folder: fs::create_directories(at / "inside"); break;
    }
}

// The entries of `folder` named "<name>.unreadable-...".
std::vector<fs::path> SetAside(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(name + ".unreadable-")) out.push_back(e.path());
    return out;
}

TEST(DataFolderFiles, NothingPlantedAtADataFileNameIsWrittenThroughAndWhatWasThereIsMovedAsideOrReplaced) {
    std::vector<std::unique_ptr<Testing::TempDir>> roots;
    std::vector<std::future<E2e::Run>> runs;
    // One run per kind, with every data file planted at once.
    for (auto& kind : OddKinds) {
        roots.push_back(std::make_unique<Testing::TempDir>());
        auto root = roots.back()->Path();
        fs::create_directories(root / "data");
        fs::create_directories(root / "outside");
        for (auto& file : DataFiles) Plant(kind.odd, root / "data" / file.name, root / "outside" / file.name);
        auto arguments = "--headless --autoplay --levels 1 --frames 60000 --data-dir " + (root / "data").string();
        runs.push_back(std::async(std::launch::async, [arguments] { return E2e::Splotter(arguments, 120); }));
    }
    for (size_t k = 0; k < std::size(OddKinds); ++k) {
        auto& kind = OddKinds[k];
        SCOPED_TRACE(kind.what);
        auto run = runs[k].get();
        auto root = roots[k]->Path(), data = root / "data";
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Levels ended: 1"), std::string::npos) << run.output;
        for (auto& file : DataFiles) {
            SCOPED_TRACE(file.name);
            auto at = data / file.name, outside = root / "outside" / file.name;
            // Nothing outside the folder was written or made.
            if (kind.odd == Odd::DanglingLink) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "the missing target was created\n" << run.output;
            } else if (kind.odd != Odd::Folder) {
                EXPECT_EQ(Bytes(outside), OutsideBytes) << "written through\n" << run.output;
            }
            if (!file.writtenEveryRun) continue;
            // The name now holds a file of the game's own: not a link, not the outside file.
            struct stat now {}, other {};
            if (::lstat(at.c_str(), &now) != 0) {
                ADD_FAILURE() << "nothing was written at the name\n" << run.output;
                continue;
            }
            EXPECT_TRUE(S_ISREG(now.st_mode)) << run.output;
            if (kind.odd != Odd::Folder && kind.odd != Odd::DanglingLink) {
                EXPECT_EQ(::lstat(outside.c_str(), &other), 0);
                EXPECT_NE(now.st_ino, other.st_ino) << "the name is still the outside file\n" << run.output;
            }
            // What was planted is kept aside, unless a rename replaced a link or a second name.
            auto aside = SetAside(data, file.name);
            if (kind.odd == Odd::Folder) {
                EXPECT_EQ(aside.size(), 1u) << run.output;
                if (aside.size() != 1) continue;
                EXPECT_TRUE(fs::is_directory(fs::symlink_status(aside[0])));
                EXPECT_TRUE(fs::exists(aside[0] / "inside"));
            } else if (!file.replacedWhole) {
                EXPECT_EQ(aside.size(), 1u) << run.output;
                if (aside.size() != 1) continue;
                struct stat kept {};
                ::lstat(aside[0].c_str(), &kept);
                if (kind.odd == Odd::HardLink) {
                    EXPECT_EQ(kept.st_ino, other.st_ino) << "the second name was moved aside, not copied";
                } else {
                    EXPECT_TRUE(S_ISLNK(kept.st_mode)) << "the link itself was moved aside";
                }
            }
        }
    }
}

}  // namespace

namespace {

// A run whose saves cannot be written (a file size limit of 0, as on a full disk) ends with exit code
// 4 and says that the save holds an older state, so a script never takes it for a good run.
TEST(DataFolderFiles, ARunWhoseLastSaveFailedSaysSoAndExitsFour) {
    Testing::TempDir data;
    auto script = "trap '' XFSZ; ulimit -f 0; exec " + std::string(SPLOTTER_BINARY) +
                  " --headless --autoplay --levels 1 --frames 60000 --data-dir " + data.Path().string();
    auto run = Testing::RunChild({"bash", "-c", script}, {.limit = std::chrono::seconds(120)});
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("Levels ended: 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("The last save was not written: the save file holds an older state"), std::string::npos)
        << run.output;
    // The same run with room to write: exit 0 and no such line.
    auto good = E2e::Splotter("--headless --autoplay --levels 1 --frames 60000 --data-dir " + (data.Path() / "roomy").string(), 120);
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_EQ(good.output.find("The last save was not written"), std::string::npos) << good.output;
}

}  // namespace
