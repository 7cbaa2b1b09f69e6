// A writer process killed with SIGKILL at random moments, over and over: every time, the save reads
// back as the last state it confirmed or the one it was writing, never nothing and never a mix.

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "support/harness.h"
#include "test_records.h"

namespace {

using namespace SaveTests;

// Starts the writer at `first`, kills it after `delay`, returns the last number it printed (0: none).
long RunAndKill(const std::filesystem::path& folder, long first, std::chrono::microseconds delay) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        auto from = std::to_string(first);
        ::execl(SAVE_CRASH_WRITER, SAVE_CRASH_WRITER, folder.c_str(), from.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    if (WIFEXITED(status)) throw std::runtime_error("the writer stopped by itself with " + std::to_string(WEXITSTATUS(status)));
    auto end = printed.rfind('\n');
    if (end == std::string::npos) return 0;
    auto start = printed.rfind('\n', end - 1);
    return std::stol(printed.substr(start == std::string::npos ? 0 : start + 1, end));
}

// How long the writer takes to confirm its first save, so the kills can land among its writes
// whatever the build (a sanitised writer starts several times slower).
std::chrono::microseconds TimeToFirstWrite() {
    Testing::TempDir scratch;
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    auto started = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(SAVE_CRASH_WRITER, SAVE_CRASH_WRITER, scratch.Path().c_str(), "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    auto elapsed = std::chrono::steady_clock::now() - started;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed);
}

TEST(SaveCrash, KilledWriterLeavesTheLastOrTheInFlightStateEveryTime) {
    Testing::TempDir dir;
    Codec codec;
    LocalSaveWorker reader(dir.Path());
    std::mt19937 random(20261223);
    // From a little before the first write to some forty milliseconds of writing after it.
    auto startUs = static_cast<int>(TimeToFirstWrite().count());
    std::uniform_int_distribution<int> delayUs(startUs * 3 / 4, startUs + 40000);
    constexpr int kills = 250;
    long confirmed = 0;
    int sawConfirmed = 0, sawInFlight = 0, sawNothingYet = 0, readFromBackup = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        long printed = RunAndKill(dir.Path(), confirmed + 1, std::chrono::microseconds(delayUs(random)));
        if (printed) confirmed = printed;
        bool mainMissing = !std::filesystem::exists(reader.FilePath());
        auto read = codec.pipeline.GetSaveModelAsync(reader, std::nullopt).Get();
        ASSERT_FALSE(read.HasErrors);
        if (!read.SaveModel) {
            ASSERT_EQ(confirmed, 0) << "a confirmed save was lost";
            ++sawNothingYet;
            continue;
        }
        readFromBackup += mainMissing ? 1 : 0;
        auto* progress = read.SaveModel->Get<ProgressSave>();
        auto* wallet = read.SaveModel->Get<WalletSave>();
        ASSERT_TRUE(progress && wallet);
        long level = progress->level;
        ASSERT_EQ(wallet->coins, level * 10) << "records of two states";
        ASSERT_EQ(progress->name.size(), static_cast<size_t>(level % 700)) << "records of two states";
        ASSERT_TRUE(level == confirmed || level == confirmed + 1) << "read " << level << ", confirmed " << confirmed;
        (level == confirmed ? sawConfirmed : sawInFlight) += 1;
        confirmed = level;  // the next writer continues after what is on the disk
    }
    std::printf("crash test: %d kills, %d read the last confirmed state, %d the in-flight one, %d before any "
                "write, %d read from the backup; last state %ld\n",
                kills, sawConfirmed, sawInFlight, sawNothingYet, readFromBackup, confirmed);
    EXPECT_GT(confirmed, 0);
}

}  // namespace
