// The bot's progress against SIGKILL at random moments on a slow disk (every fsync made 20 ms slower
// by a preloaded library, which also reports each time "save.dat" is replaced): the next launch never
// starts more than one level below the last level the program announced before two saves were
// completed. A kill loses at most what was announced in its last moments plus one write. The saves
// are counted, not timed, so a loaded machine that writes late asks for nothing the program lacks.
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

constexpr const char* SaveReplaced = "slow_fsync: save.dat replaced";

struct Announcement {
    int level = 0;
    int savesBefore = 0;  // "save.dat" replacements the program had made when it announced the level
};

struct KilledLaunch {
    std::vector<Announcement> loads;  // every "Loading level N" line, in order
    int saves = 0;                    // "save.dat" replacements before the kill
    bool exitedByItself = false;

    // The last level announced before two saves were completed: the second began after the
    // announcement, so it holds the level, give or take the one being won.
    std::optional<int> Safe() const {
        std::optional<int> safe;
        for (auto& load : loads)
            if (saves - load.savesBefore >= 2) safe = std::max(safe.value_or(0), load.level);
        return safe;
    }
};

// "Loading level 12 with id: ..." -> 12
std::optional<int> LoadedLevel(const std::string& line) {
    auto at = line.find("Loading level ");
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(line.c_str() + at + 14);
}

// Runs the bot over `folder` with slow fsync and kills it `after` the first level has loaded and
// `saves` more saves have been completed. Counting saves, not only time, keeps the kills inside
// play however slowly the program runs (a sanitised build under load plays a level in seconds).
KilledLaunch LaunchAndKill(const std::filesystem::path& folder, int saves, milliseconds after) {
    KilledLaunch launch;
    const std::string dataDir = folder.string();
    Testing::ChildProcess child({SPLOTTER_BINARY, "--headless", "--autoplay", "--levels", "1000000", "--data-dir", dataDir},
                                {std::string("LD_PRELOAD=") + SLOW_FSYNC_LIBRARY, "SLOW_FSYNC_MS=20", "SLOW_FSYNC_REPORT=save.dat",
                                 // a sanitised program is fine with a plain library loaded first
                                 "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    std::string pending;
    std::optional<Clock::time_point> killAt;
    // Lines are whole: the program flushes each, the library writes each at once.
    auto take = [&](Clock::time_point now) {
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            auto line = pending.substr(0, end);
            if (line == SaveReplaced) ++launch.saves;
            if (auto level = LoadedLevel(line)) launch.loads.push_back({*level, launch.saves});
            if (!killAt && !launch.loads.empty() && launch.saves - launch.loads.front().savesBefore >= saves) killAt = now + after;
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
    // What is still in the pipe was written before the kill, in order.
    while (auto chunk = child.Read(Clock::now() + std::chrono::seconds(5))) {
        if (chunk->empty()) break;
        pending += *chunk;
    }
    take(Clock::now());
    if (!WIFSIGNALED(child.Wait().status)) launch.exitedByItself = true;
    return launch;
}

struct ChainResult {
    int kills = 0;
    int worstLoss = 0;      // levels below the last announcement old enough to be safe
    int levelsAnnounced = 0;
    int saves = 0;          // "save.dat" replacements seen
    int checked = 0;        // launches that announced a level before two saves: the next one is checked
    std::vector<std::string> failures;
};

ChainResult RunChain(int kills, unsigned seed) {
    Testing::TempDir folder;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> savesFirst(0, 3), afterMs(0, 200);
    ChainResult result;
    std::optional<int> safe;  // the last level announced two saves before the previous kill
    for (int round = 0; round < kills; ++round) {
        const int saves = savesFirst(random);
        auto launch = LaunchAndKill(folder.Path() / "data", saves, milliseconds(afterMs(random)));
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
                                          ", level " + std::to_string(*safe) + " was announced before two completed saves");
        }
        // What this launch announced early enough: the resumed level itself counts (it came from the disk).
        if (launch.Safe()) ++result.checked;
        safe = std::max(resumed, launch.Safe().value_or(resumed));
        result.levelsAnnounced += static_cast<int>(launch.loads.size()) - 1;
        result.saves += launch.saves;
    }
    return result;
}

TEST(KilledOnASlowDisk, TheNextLaunchLosesAtMostTheLastMomentsOfProgress) {
    const char* setting = std::getenv("SPLOTTER_KILL_TEST_KILLS");
    const int total = setting ? std::max(4, std::atoi(setting)) : 240;
    constexpr int chains = 4;
    std::vector<std::future<ChainResult>> runs;
    for (int c = 0; c < chains; ++c) runs.push_back(std::async(std::launch::async, RunChain, total / chains, 20270104u + c));
    int kills = 0, worst = 0, announced = 0, saves = 0, checked = 0;
    for (auto& run : runs) {
        auto result = run.get();
        kills += result.kills;
        worst = std::max(worst, result.worstLoss);
        announced += result.levelsAnnounced;
        saves += result.saves;
        checked += result.checked;
        for (auto& failure : result.failures) ADD_FAILURE() << failure;
    }
    std::printf("kill test: %d kills with fsync 20 ms slower, %d level loads announced, %d saves, %d launches checked, "
                "worst loss %d level(s) below the last announcement two saves before a kill\n",
                kills, announced, saves, checked, worst);
    EXPECT_GT(announced, kills / 2) << "the kills landed before any play";
    EXPECT_GT(checked, kills / 4) << "too few kills came two saves after an announcement for the check to mean much";
}

}  // namespace
