// The bot's progress against SIGKILL at random moments on a slow disk (every fsync made 20 ms slower
// by a preloaded library): the next launch never starts more than one level below the last level
// the program announced at least 100 ms before it was killed. A kill loses at most what was
// announced in its last moments plus one write.
//
// SPLOTTER_KILL_TEST_KILLS sets the number of kills (240 unless set); the kills run in four chains
// of launches over four data folders at once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds SafeAge{100};  // an announcement this old must be on the disk, give or take a level

struct Announcement {
    int level = 0;
    Clock::time_point at;  // when the test read the line
};

struct KilledLaunch {
    std::vector<Announcement> loads;  // every "Loading level N" line, in order
    Clock::time_point killedAt;
    bool exitedByItself = false;
};

// "Loading level 12 with id: ..." -> 12
std::optional<int> LoadedLevel(const std::string& line) {
    auto at = line.find("Loading level ");
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(line.c_str() + at + 14);
}

// Runs the bot over `folder` with slow fsync and kills it `after` the first level has loaded.
KilledLaunch LaunchAndKill(const std::filesystem::path& folder, milliseconds after) {
    KilledLaunch launch;
    const std::string dataDir = folder.string();
    Testing::ChildProcess child({SPLOTTER_BINARY, "--headless", "--autoplay", "--levels", "1000000", "--data-dir", dataDir},
                                {std::string("LD_PRELOAD=") + SLOW_FSYNC_LIBRARY, "SLOW_FSYNC_MS=20",
                                 // a sanitised program is fine with a plain library loaded first
                                 "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    std::string pending;
    std::optional<Clock::time_point> killAt;
    auto take = [&](Clock::time_point now) {
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            if (auto level = LoadedLevel(pending.substr(0, end))) {
                launch.loads.push_back({*level, now});
                if (!killAt) killAt = now + after;
            }
    };
    auto giveUp = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        auto now = Clock::now();
        auto deadline = killAt ? std::min(*killAt, giveUp) : giveUp;
        if (now >= deadline) break;
        auto chunk = child.Read(deadline);
        if (!chunk) {
            launch.exitedByItself = true;
            break;
        }
        pending += *chunk;
        take(Clock::now());
    }
    child.Signal(SIGKILL);
    launch.killedAt = Clock::now();
    // What is still in the pipe was written before the kill, but read too late to know when.
    while (auto chunk = child.Read(Clock::now() + std::chrono::seconds(5))) {
        if (chunk->empty()) break;
        pending += *chunk;
    }
    take(launch.killedAt);
    if (!WIFSIGNALED(child.Wait().status)) launch.exitedByItself = true;
    return launch;
}

struct ChainResult {
    int kills = 0;
    int worstLoss = 0;      // levels below the last announcement old enough to be safe
    int levelsAnnounced = 0;
    std::vector<std::string> failures;
};

ChainResult RunChain(int kills, unsigned seed) {
    Testing::TempDir folder;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> afterMs(0, 400);
    ChainResult result;
    std::optional<int> safe;  // the last level announced SafeAge before the previous kill
    for (int round = 0; round < kills; ++round) {
        auto launch = LaunchAndKill(folder.Path() / "data", milliseconds(afterMs(random)));
        ++result.kills;
        if (launch.exitedByItself || launch.loads.empty()) {
            result.failures.push_back("round " + std::to_string(round) + ": no level loaded or the program stopped by itself");
            return result;
        }
        int resumed = launch.loads.front().level;
        if (safe) {
            result.worstLoss = std::max(result.worstLoss, *safe - resumed);
            if (resumed < *safe - 1)
                result.failures.push_back("round " + std::to_string(round) + ": resumed at level " + std::to_string(resumed) +
                                          ", level " + std::to_string(*safe) + " was announced at least 100 ms before the kill");
        }
        // What this launch announced early enough: the resumed level itself counts (it came from the disk).
        safe = resumed;
        for (auto& load : launch.loads)
            if (load.at + SafeAge <= launch.killedAt) safe = std::max(*safe, load.level);
        result.levelsAnnounced += static_cast<int>(launch.loads.size()) - 1;
    }
    return result;
}

TEST(KilledOnASlowDisk, TheNextLaunchLosesAtMostTheLastMomentsOfProgress) {
    const char* setting = std::getenv("SPLOTTER_KILL_TEST_KILLS");
    const int total = setting ? std::max(4, std::atoi(setting)) : 240;
    constexpr int chains = 4;
    std::vector<std::future<ChainResult>> runs;
    for (int c = 0; c < chains; ++c) runs.push_back(std::async(std::launch::async, RunChain, total / chains, 20270104u + c));
    int kills = 0, worst = 0, announced = 0;
    for (auto& run : runs) {
        auto result = run.get();
        kills += result.kills;
        worst = std::max(worst, result.worstLoss);
        announced += result.levelsAnnounced;
        for (auto& failure : result.failures) ADD_FAILURE() << failure;
    }
    std::printf("kill test: %d kills with fsync 20 ms slower, %d level loads announced, worst loss %d level(s) below the "
                "last announcement %lld ms before a kill\n",
                kills, announced, worst, static_cast<long long>(SafeAge.count()));
    EXPECT_GT(announced, kills / 2) << "the kills landed before any play";
}

}  // namespace
