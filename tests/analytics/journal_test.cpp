// The services' journal: lines read back whole, a torn tail cut off, the size cap, and a writer
// killed in the middle of its work.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "journal_reader.h"
#include "platform/log.h"
#include "platform/services.h"
#include "support/harness.h"

namespace {

using AnalyticsTest::Events;
using AnalyticsTest::ReadJournal;
using Platform::EventJournal;
using Platform::LogCapture;

// Runs the event journal against real files in temporary folders: a test prepares or damages a
// file, opens a journal on it, records events and reads the result back, parsed line by line or as
// raw bytes. Repairs and rotation are judged only by what is on disk afterwards. The last test
// forks a child that writes until it is killed, then opens a second journal on the same file.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EventJournal, RecordsNameParametersAndTimeOnOneLineEach) {
    Testing::TempDir data;
    // Nothing here creates the folder "sub", so the journal has to make it before the first line
    // can be written.
    EventJournal journal(data.Path() / "sub" / "events.jsonl");
    ASSERT_TRUE(journal.Record("level_start", {{"level_number", 1}, {"level_name", "tutorial_1"}}));
    ASSERT_TRUE(journal.Record("app_open", nlohmann::ordered_json::object()));
    auto lines = ReadJournal(journal.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    // ordered_json keeps the key order of the file, so comparing the start of the text pins name,
    // parameters and time in that order and leaves out the time's varying value.
    const std::string start = R"({"name":"level_start","parameters":{"level_number":1,"level_name":"tutorial_1"},"time":)";
    EXPECT_EQ(lines[0].dump().substr(0, start.size()), start);
    const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (auto& line : lines) EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utc)) << line;
    // A second journal on the same file appends after what is there.
    EventJournal again(journal.FilePath());
    again.Record("level_finish", {{"result", "win"}});
    EXPECT_EQ(Events(journal.FilePath()).back(), R"(level_finish {"result":"win"})");
    EXPECT_EQ(ReadJournal(journal.FilePath()).size(), 3u);
}

TEST(EventJournal, CutsOffALineTornByAPowerCutBeforeAppending) {
    Testing::TempDir data;
    const auto file = data.Path() / "events.jsonl";
    // The separate "\n" joins the two raw strings, ending the first line and leaving the second
    // open. The temporary stream closes at the end of the statement, so the bytes are on disk
    // before the journal opens.
    std::ofstream(file, std::ios::binary) << R"({"name":"whole","parameters":{},"time":"t"})" "\n"
                                          << R"({"name":"torn","param)";
    EventJournal journal(file);
    journal.Record("after", {{"n", 1}});
    // Without the cut, the new event would be glued to the torn piece and neither would parse.
    EXPECT_EQ(Events(file), (std::vector<std::string>{"whole {}", R"(after {"n":1})"}));
}

TEST(EventJournal, SetsAsideAFileThatIsNotAJournal) {
    Testing::TempDir data;
    const auto file = data.Path() / "events.jsonl";
    // One unbroken run longer than any line the journal accepts cannot be its own torn tail, so it
    // is moved aside whole instead of being cut.
    std::ofstream(file, std::ios::binary) << std::string(EventJournal::MaxLineBytes + 10, 'x');
    EventJournal journal(file);
    journal.Record("first", nlohmann::ordered_json::object());
    EXPECT_EQ(Events(file), std::vector<std::string>{"first {}"});
    EXPECT_EQ(Read(journal.RotatedPath()).size(), EventJournal::MaxLineBytes + 10);
}

TEST(EventJournal, NeverKeepsMoreThanTwiceItsCap) {
    Testing::TempDir data;
    // A line here takes about 90 bytes, so some 21 fit under the cap and 500 records force many
    // rotations.
    const std::size_t cap = 2000;
    EventJournal journal(data.Path() / "events.jsonl", cap);
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(journal.Record("FPS", {{"i", i}, {"avgFrameLength", 16.6}}));
    const auto current = std::filesystem::file_size(journal.FilePath());
    const auto rotated = std::filesystem::file_size(journal.RotatedPath());
    EXPECT_LE(current, cap);
    EXPECT_LE(rotated, cap);
    EXPECT_GT(rotated, cap / 2);  // rotation happens near the cap, not at every line
    // The newest events are kept, in order, across the two files.
    auto lines = ReadJournal(journal.RotatedPath());
    // The rotated file holds the older events and is read first; steps of exactly 1 in "i" then
    // show that no event was lost where the files meet.
    for (auto& line : ReadJournal(journal.FilePath())) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["parameters"]["i"], 499);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i]["parameters"]["i"], lines[i - 1]["parameters"]["i"].get<int>() + 1);
}

TEST(EventJournal, RefusesAnOverlongLineAndKeepsOutsideTextParseable) {
    Testing::TempDir data;
    EventJournal journal(data.Path() / "events.jsonl");
    LogCapture log;
    // The blob alone uses up the limit, so the name and braces around it push the line over.
    EXPECT_FALSE(journal.Record("huge", {{"blob", std::string(EventJournal::MaxLineBytes, 'a')}}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    // 0xC3 followed by "(" and a lone 0xFF are not valid UTF-8, on which nlohmann's dump throws by
    // default; the record must still succeed and read back as JSON.
    EXPECT_TRUE(journal.Record("bytes", {{"campaign", std::string("caf\xC3(\xFF", 6)}}));
    auto lines = ReadJournal(journal.FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "bytes");
}

TEST(EventJournal, AnUnwritableFileIsReportedOnceAndNothingThrows) {
    Testing::TempDir data;
    std::ofstream(data.Path() / "plain") << "x";
    const auto file = data.Path() / "plain" / "events.jsonl";  // under a file, so it can never be created
    EventJournal journal(file);
    // Capturing starts after the constructor, so the single warning is counted over the two Record
    // calls alone.
    LogCapture log;
    EXPECT_FALSE(journal.Record("a", nlohmann::ordered_json::object()));
    EXPECT_FALSE(journal.Record("b", nlohmann::ordered_json::object()));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

// A writer killed at a random moment loses no line it finished; once the next journal has opened
// the file, every line is whole.
TEST(EventJournal, AWriterKilledMidWorkLeavesOnlyWholeLines) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Testing::TempDir data;
        const auto file = data.Path() / "events.jsonl";
        // The pipe tells the parent when the child has finished its first 51 records (0 to 50), so
        // the kill cannot come before there is something to lose.
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            EventJournal journal(file, 64 * 1024);
            for (int i = 0;; ++i) {
                // The padding runs from 0 to 699 bytes, so the kill can land in lines of very
                // different lengths.
                journal.Record("level_finish", {{"i", i}, {"pad", std::string(static_cast<size_t>(i % 700), 'p')}});
                if (i == 50) (void)!::write(progress[1], "x", 1);
            }
        }
        ::close(progress[1]);
        char ready;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // and the test fails instead of hanging.
        ASSERT_EQ(::read(progress[0], &ready, 1), 1);
        ::close(progress[0]);
        // The delay grows from 3 to 31 ms over the rounds to hit different moments of the child's
        // work.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 7));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        EventJournal next(file, 64 * 1024);
        next.Record("level_start", {{"i", -1}});
        auto lines = ReadJournal(next.RotatedPath());
        for (auto& line : ReadJournal(file)) lines.push_back(line);
        // Rotation cannot bring the count below this: a line stays under 800 bytes, so a full 64
        // KiB file holds more than 80.
        ASSERT_GT(lines.size(), 50u);
        EXPECT_EQ(lines.back()["name"], "level_start");
        // The closing event carries -1 and would break the check for consecutive numbers.
        lines.pop_back();
        for (size_t i = 1; i < lines.size(); ++i)
            ASSERT_EQ(lines[i]["parameters"]["i"], lines[i - 1]["parameters"]["i"].get<int>() + 1);
    }
}

}  // namespace
