// A writer process killed with SIGKILL at random moments, over and over: every time, the save reads
// back as the last state it confirmed or the one it was writing, never nothing and never a mix.

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/harness.h"
#include "test_records.h"

namespace {

using namespace SaveTests;

// Starts the writer at `first`, kills it after `delay`, returns the last number it printed (0: none).
long RunAndKill(const std::filesystem::path& folder, long first, std::chrono::microseconds delay) {
    Testing::ChildProcess writer({SAVE_CRASH_WRITER, folder.string(), std::to_string(first)});
    std::this_thread::sleep_for(delay);
    writer.Signal(SIGKILL);
    std::string printed;
    while (auto chunk = writer.Read(Testing::ChildClock::now() + std::chrono::seconds(5))) {
        if (chunk->empty()) break;
        printed += *chunk;
    }
    int status = writer.Wait().status;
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
    auto started = std::chrono::steady_clock::now();
    Testing::ChildProcess writer({SAVE_CRASH_WRITER, scratch.Path().string(), "1"});
    std::string printed;
    while (printed.find('\n') == std::string::npos) {
        auto chunk = writer.Read(started + std::chrono::seconds(60));
        if (!chunk || chunk->empty()) throw std::runtime_error("the writer confirmed no save");
        printed += *chunk;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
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
