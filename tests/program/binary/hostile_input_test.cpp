// The splotter binary against a hostile data folder and hostile remotes: whatever it finds, it boots
// to level 1 at once, exits 0, and never writes through a link it did not make.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "support/child_process.h"
#include "support/harness.h"
#include "support/misbehaving_server.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using ProgramRun = Testing::ChildRun;

constexpr const char* FirstLevel = "Loading level 1 with id: tutorial_1";

// Runs the game headless with no frame limit and asks it to quit (SIGTERM, which ends the frame
// loop) `linger` after its output contains `quitAfter`, or after `patience`. A broken build is
// killed at 60 s.
ProgramRun Splotter(const std::vector<std::string>& arguments, const std::string& quitAfter = FirstLevel,
                    std::chrono::milliseconds linger = 0ms, std::chrono::milliseconds patience = 20s) {
    std::vector<std::string> argv{"--headless"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Testing::RunSplotter(argv, {.limit = 60s, .quitAfter = quitAfter, .linger = linger, .patience = patience});
}

std::string Deep(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf16(const std::string& text) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

void SparseFile(const fs::path& file, std::uintmax_t size) {
    Write(file, "");
    fs::resize_file(file, size);
}

void Aged(const fs::path& file) {
    timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

struct FolderCase {
    const char* name;
    std::function<void(const fs::path& data)> plant;
    const char* says;
};

TEST(HostileDataFolder, SpecialHugeOrDeepFilesAreReportedAndLevelOneLoadsAtOnce) {
    const FolderCase cases[] = {
        {"prefs.json is a named pipe", [](auto& d) { ::mkfifo((d / "prefs.json").c_str(), 0600); }, "Not a regular file"},
        {"prefs.json links to /dev/zero", [](auto& d) { fs::create_symlink("/dev/zero", d / "prefs.json"); }, "Not a regular file"},
        {"prefs.json nested 100,000 deep", [](auto& d) { Write(d / "prefs.json", "{\"a\": " + Deep(100000) + "}"); },
         "JSON nested deeper than 256 levels"},
        {"prefs.json of 5 GB", [](auto& d) { SparseFile(d / "prefs.json", 5ull << 30); }, "larger than 4194304 bytes"},
        {"cache.dat is a named pipe", [](auto& d) { ::mkfifo((d / "cache.dat").c_str(), 0600); }, "Not a regular file"},
        {"cache.dat links to /dev/zero", [](auto& d) { fs::create_symlink("/dev/zero", d / "cache.dat"); }, "Not a regular file"},
        {"cache.dat nested 100,000 deep",
         [](auto& d) {
             Write(d / "cache.dat", Utf16("{\"configs\": {\"score\": {\"meta\": {\"abVariant\": " + Deep(100000) +
                                          "}, \"value\": \"{}\"}}}"));
         },
         "JSON nested deeper than 256 levels"},
        {"cache.dat of 5 GB", [](auto& d) { SparseFile(d / "cache.dat", 5ull << 30); }, "larger than 16777216 bytes"},
        {"cache.dat with a priority of 1e30",
         [](auto& d) {
             Write(d / "cache.dat", Utf16("{\"configs\": {\"score\": {\"meta\": {\"priority\": 1e30}, \"value\": \"{}\"}}}"));
         },
         "priority that is not a 32-bit integer"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        c.plant(data.Path());
        auto run = Splotter({"--data-dir", data.Path().string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Says(FirstLevel)) << run.output;
        EXPECT_TRUE(run.Says(c.says)) << run.output;
        EXPECT_LT(run.took, 10s);
    }
}

TEST(HostileRemote, DocumentsAndServersOverTheCapsAreCutAndLevelOneLoadsAtOnce) {
    Testing::MisbehavingServer server;
    const std::string deepDocument = "{\"parameters\": {\"score\": " + Deep(100000) + "}}";
    server.Serve("/deep", deepDocument);
    Testing::TempDir files;
    auto fifo = files.Path() / "remote.fifo";
    ::mkfifo(fifo.c_str(), 0600);
    auto deepFile = files.Path() / "deep.json";
    Write(deepFile, deepDocument);
    auto hugeFile = files.Path() / "huge.json";
    SparseFile(hugeFile, 3ull << 30);
    struct Case {
        std::string source;
        const char* says;
    };
    const Case cases[] = {
        {fifo.string(), "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {hugeFile.string(), "larger than 4194304 bytes"},
        {deepFile.string(), "JSON nested deeper than 256 levels"},
        {server.Url("/deep"), "JSON nested deeper than 256 levels"},
        {server.Url("/gzip"), "only plain documents are read"},
        {server.Url("/chunked"), "sent more than 4194304 bytes"},
        {server.Url("/no-length"), "sent more than 4194304 bytes"},
        {server.Url("/huge-length"), "announced 1000000000000 bytes"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.source);
        Testing::TempDir data;
        auto run = Splotter({"--data-dir", data.Path().string(), "--remote-config", c.source});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Says(FirstLevel)) << run.output;
        EXPECT_TRUE(run.Says(c.says)) << run.output;
        // The fetch failed at once: before the 5 s wait ran out, however long a loaded machine took to boot.
        EXPECT_TRUE(run.Says("Remote config loading error: canceled = False, faulted = True, timedOut = False")) << run.output;
        EXPECT_FALSE(run.Says("Configs fetching timeout reached")) << run.output;
    }
}

// A value over its cap is left out of the fetch, so it is neither applied nor cached, and the next
// launch reads a small cache.
TEST(HostileRemote, AValueOverItsCapIsLeftOutAndNeverCached) {
    Testing::MisbehavingServer server;
    server.Serve("/big", "{\"parameters\": {\"score\": \"" + std::string((1u << 20) + 1, ' ') + "{}\"}}");
    Testing::TempDir data;
    auto first = Splotter({"--data-dir", data.Path().string(), "--remote-config", server.Url("/big")});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.Says("Remote config value of \"score\" is larger than 1048576 bytes; left out")) << first.output;
    EXPECT_TRUE(first.Says(FirstLevel)) << first.output;
    ASSERT_TRUE(fs::exists(data.Path() / "cache.dat"));
    EXPECT_LT(fs::file_size(data.Path() / "cache.dat"), 64u * 1024);

    auto second = Splotter({"--data-dir", data.Path().string()});
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.Says(FirstLevel)) << second.output;
    EXPECT_LT(second.took, 10s);
}

// The game quits while the remote holds the fetch (an HTTP request or a TLS handshake that is never
// answered): the process ends at once rather than when the connection times out, and cleanly, even
// when the abandoned fetch is still busy in the TLS library (loading certificates) as the process exits.
TEST(HostileRemote, QuittingDuringAStalledFetchExitsAtOnce) {
    Testing::MisbehavingServer server;
    for (auto* scheme : {"http", "https"}) {
        for (auto linger : {0ms, 300ms}) {  // at once: still starting; later: connected and unanswered
            SCOPED_TRACE(std::string(scheme) + " after " + std::to_string(linger.count()) + " ms");
            for (int again = 0; again < 3; ++again) {
                Testing::TempDir data;
                auto run = Splotter({"--data-dir", data.Path().string(), "--remote-config", server.Url("/stall", scheme)},
                                    "FBRC FetchAsync called", linger);
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_FALSE(run.Says(FirstLevel)) << "the run was meant to end inside the fetch's wait";
                // A held fetch would keep the process for its 30 s limit; the bound leaves room for the
                // sanitised build's exit-time leak scan on a busy two-core machine.
                EXPECT_LT(run.quitToExit, 3s) << run.output;
            }
        }
    }
}

// Links planted at the old fixed temporary names are never written through; leftovers of crashed
// writers under our own names are cleared, links among them removed without touching their target.
TEST(HostileDataFolder, PlantedLinksAreNeverWrittenThroughAndStaleLeftoversGo) {
    Testing::TempDir data, elsewhere;
    auto victim = elsewhere.Path() / "victim.txt";
    Write(victim, "precious");
    fs::create_symlink(victim, data.Path() / "prefs.json.tmp");
    fs::create_symlink(victim, data.Path() / "cache.dat.tmp");
    const std::pair<const char*, bool> leftovers[] = {
        {"prefs.json.tmp.Ab12Cd", false}, {"cache.dat.tmp.Xy34Zw", false}, {"cache.dat.tmp.Qq11Rr", true}};
    for (auto& [name, link] : leftovers) {
        if (link) fs::create_symlink(victim, data.Path() / name);
        else Write(data.Path() / name, "half written");
        Aged(data.Path() / name);
    }
    auto fresh = data.Path() / "prefs.json.tmp.Fresh1";  // a writer of another instance may own it
    Write(fresh, "being written");

    // Quit a moment after level 1, once the cache has been written after the configs applied.
    auto run = Splotter({"--data-dir", data.Path().string()}, FirstLevel, 300ms);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says(FirstLevel)) << run.output;
    EXPECT_EQ(Read(victim), "precious");
    for (auto* written : {"prefs.json", "cache.dat"}) {
        SCOPED_TRACE(written);
        EXPECT_EQ(fs::symlink_status(data.Path() / written).type(), fs::file_type::regular);
    }
    for (auto& [name, link] : leftovers) EXPECT_FALSE(fs::exists(fs::symlink_status(data.Path() / name))) << name;
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::symlink_status(data.Path() / "prefs.json.tmp").type(), fs::file_type::symlink);
}

}  // namespace
