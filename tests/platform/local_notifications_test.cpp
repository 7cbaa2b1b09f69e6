// The device's local-notification stand-in: its schedule file read back by the next launch, delivery
// of what falls due, and schedule files that are broken or hostile.

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services.h"
#include "support/harness.h"

namespace {

using namespace std::chrono_literals;
using Platform::DeviceNotification;
using Platform::LocalNotificationsStandIn;
using Platform::UtcTime;

struct Clock final : Platform::IUtcClock {
    UtcTime Now() const override { return now; }
    UtcTime now = *Platform::ParseUtcTime("2026-12-24T10:00:00.000Z");
};

Platform::NotificationChannel Channel() {
    Platform::NotificationChannel channel;
    channel.Id = "NotificationChannel";
    return channel;
}

// The text is built from the id, so Note(1, ...) carries "Text 1", which the read-back and the
// delivery log line are both compared with. The channel id equals the one in Channel(), so a
// device takes a note only after RegisterChannel(Channel()).
DeviceNotification Note(std::int32_t id, UtcTime at, std::string title = "Title") {
    return {id, std::move(title), "Text " + std::to_string(id), at, "DefaultGroup", "small", "large", "NotificationChannel"};
}

// Keeps the order of the list, so comparing ids also checks how the schedule is sorted.
std::vector<std::int32_t> Ids(const std::vector<DeviceNotification>& list) {
    std::vector<std::int32_t> ids;
    for (auto& n : list) ids.push_back(n.Id);
    return ids;
}

// A file that cannot be opened gives an empty string, which the caller's JSON parse then turns
// down.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LocalNotificationsStandIn, TheScheduleIsReadBackByTheNextLaunchWithEveryField) {
    Testing::TempDir data;
    Clock clock;
    {
        // The inner scope destroys this object before the next one reads the file, as the end of a
        // program would.
        LocalNotificationsStandIn device(data.Path(), clock);
        device.Initialize();
        device.RegisterChannel(Channel());
        // Fire times are sent out of order. After the replacement and the cancel, id 2 is due in
        // 30 minutes and id 1 in one hour, so the expected {2, 1} is the order of time and not of
        // ids.
        device.SendNotification(Note(2, clock.now + 3h, "Later"));
        device.SendNotification(Note(1, clock.now + 1h, "Sooner"));
        device.SendNotification(Note(5, clock.now + 2h));
        device.SendNotification(Note(2, clock.now + 30min, "Replaced"));  // the same id again replaces it
        device.CancelNotification(5);
        device.CancelNotification(99);  // nothing to cancel: nothing happens
    }
    LocalNotificationsStandIn next(data.Path(), clock);
    auto read = next.Scheduled();
    // Asserted rather than expected, because the lines below index the first two entries.
    ASSERT_EQ(Ids(read), (std::vector<std::int32_t>{2, 1})) << "earliest first";
    EXPECT_EQ(read[0].Title, "Replaced");
    EXPECT_EQ(read[0].FireTime, clock.now + 30min);
    EXPECT_EQ(read[1].Title, "Sooner");
    EXPECT_EQ(read[1].Text, "Text 1");
    EXPECT_EQ(read[1].Group, "DefaultGroup");
    EXPECT_EQ(read[1].SmallIcon, "small");
    EXPECT_EQ(read[1].LargeIcon, "large");
    EXPECT_EQ(read[1].ChannelId, "NotificationChannel");

    next.CancelAllNotifications();
    // `next` is still alive here, so the cancel must have been written when it was called and not
    // left to a destructor.
    EXPECT_TRUE(LocalNotificationsStandIn(data.Path(), clock).Scheduled().empty());
}

TEST(LocalNotificationsStandIn, WhatFallsDueIsLoggedAsDeliveredAndLeavesTheSchedule) {
    Testing::TempDir data;
    Clock clock;
    Platform::LogCapture log;
    LocalNotificationsStandIn device(data.Path(), clock);
    device.Initialize();
    device.RegisterChannel(Channel());
    device.SendNotification(Note(1, clock.now + 10s, "First"));
    device.SendNotification(Note(2, clock.now + 20s, "Second"));
    // 9.999 seconds after the start, one millisecond short of the first fire time. The next step
    // lands exactly on 10 seconds, which shows that a notification is due at its fire time and not
    // only after it.
    clock.now += 10s - 1ms;
    device.Tick();
    EXPECT_FALSE(log.Contains("delivered"));
    clock.now += 1ms;
    device.Tick();
    EXPECT_TRUE(log.Contains("Local notification 1 delivered: \"First\" - \"Text 1\""));
    EXPECT_FALSE(log.Contains("Local notification 2 delivered"));
    EXPECT_EQ(Ids(device.Scheduled()), std::vector<std::int32_t>{2});
    // Read by another object while `device` still exists, so Tick itself must have saved the
    // shorter schedule.
    EXPECT_EQ(Ids(LocalNotificationsStandIn(data.Path(), clock).Scheduled()), std::vector<std::int32_t>{2})
        << "the file no longer holds the delivered one";

    // Moves the clock to 1 h 10 s after the start, well past the 20 seconds of the second note.
    // `device` is not ticked again, so the delivery is left for the new object to find and to log
    // in its own words.
    clock.now += 1h;  // the program is closed: the next launch finds it due
    LocalNotificationsStandIn next(data.Path(), clock);
    EXPECT_TRUE(next.Scheduled().empty());
    EXPECT_TRUE(log.Contains("Local notification 2 delivered while the program was closed: \"Second\""));
}

TEST(LocalNotificationsStandIn, ANotificationOnAnUnregisteredChannelOrPastTheLimitIsRefusedAndNotKept) {
    Testing::TempDir data;
    Clock clock;
    LocalNotificationsStandIn device(data.Path(), clock);
    device.Initialize();
    // The channel is checked on each send, so registering has to come first.
    EXPECT_THROW(device.SendNotification(Note(1, clock.now + 1h)), std::invalid_argument);
    device.RegisterChannel(Channel());
    // The ids run from 0 to MaxScheduled - 1 without repeats, so each send adds one entry and the
    // last one exactly reaches the limit without being refused.
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(LocalNotificationsStandIn::MaxScheduled); ++id)
        device.SendNotification(Note(id, clock.now + 1h));
    EXPECT_THROW(device.SendNotification(Note(100000, clock.now + 1h)), std::invalid_argument);
    // Id 0 is already scheduled, so the count stays the same and the full schedule still takes it.
    device.SendNotification(Note(0, clock.now + 2h, "Replacing is not adding"));
    EXPECT_EQ(device.Scheduled().size(), LocalNotificationsStandIn::MaxScheduled);
}

// Both arguments are spliced in as raw JSON, so a caller can pass a quoted string, a fraction or a
// bare number where another type belongs. The default fire time is one day after the Clock's
// start, so these entries are not due when read.
std::string Entry(const std::string& id, const std::string& fireTime = "\"2026-12-25T10:00:00.000Z\"") {
    return "{\"Id\": " + id + ", \"Title\": \"T\", \"Text\": \"X\", \"FireTime\": " + fireTime +
           ", \"Group\": \"G\", \"SmallIcon\": \"s\", \"LargeIcon\": \"l\", \"ChannelId\": \"NotificationChannel\"}";
}
// With no entries this is still a valid schedule holding an empty list.
std::string Schedule(const std::vector<std::string>& entries) {
    std::string list;
    for (auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return "{\"notifications\": [" + list + "]}";
}

// A schedule file the stand-in did not write as it is: logged, what can be read is kept (nothing,
// when the file is not a schedule), and the file is rewritten to what is kept.
TEST(LocalNotificationsStandIn, ABrokenOrHostileScheduleFileIsLoggedAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
        // Expected ids in schedule order. The row with too many entries leaves it empty and is
        // compared by count instead.
        std::vector<std::int32_t> kept;
    };
    const std::string many = [] {
        std::vector<std::string> entries;
        for (int i = 0; i < 600; ++i) entries.push_back(Entry(std::to_string(i)));
        return Schedule(entries);
    }();
    // The garbage row passes its length, 7, because its first byte is zero and would end a plain C
    // string at once. The cut at 40 bytes falls inside the first entry. Among the wrong types,
    // 4294967296 and -2147483649 do not fit a 32-bit id, and February 30 does not exist. A
    // negative id is fine, so -5 stays; it shares its fire time with 1 and follows it as in the
    // file.
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xff\xfe{{[\"", 7), {}},
        {"empty", "", {}},
        {"cut short", Schedule({Entry("1")}).substr(0, 40), {}},
        {"a list, not a schedule", "[" + Entry("1") + "]", {}},
        {"notifications not a list", "{\"notifications\": {\"Id\": 1}}", {}},
        {"nested far too deep", std::string(100000, '[') + std::string(100000, ']'), {}},
        {"over the size cap", "{\"notifications\": [], \"pad\": \"" + std::string(LocalNotificationsStandIn::MaxScheduleBytes, 'x') + "\"}", {}},
        {"wrong types among good entries",
         Schedule({Entry("1"), Entry("\"2\""), Entry("3.5"), Entry("4294967296"), Entry("-2147483649"), Entry("true"),
                   Entry("6", "1767000000000"), Entry("7", "\"2026-02-30T10:00:00.000Z\""), Entry("8", "\"tomorrow\""),
                   "{\"Id\": 9}", "17", "null", Entry("-5")}),
         {1, -5}},
        {"an id twice: the later entry wins", Schedule({Entry("4", "\"2026-12-26T10:00:00.000Z\""), Entry("4")}), {4}},
        {"more entries than the device keeps", many, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        Clock clock;
        auto file = data.Path() / LocalNotificationsStandIn::FileName;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the device opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        Platform::LogCapture log;
        LocalNotificationsStandIn device(data.Path(), clock);
        auto kept = device.Scheduled();
        // One line for the whole file, even in the row where eleven of the thirteen entries are
        // bad.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << "one line tells what was wrong";
        if (std::string(c.name) == "more entries than the device keeps") EXPECT_EQ(kept.size(), LocalNotificationsStandIn::MaxScheduled);
        else EXPECT_EQ(Ids(kept), c.kept);

        // With exceptions off, text that does not parse gives a discarded value. The is_object
        // test must stay in front of the index below, which would throw on a value of another
        // kind.
        auto rewritten = nlohmann::json::parse(Read(file), nullptr, false);
        ASSERT_TRUE(rewritten.is_object() && rewritten["notifications"].is_array()) << "the file is a schedule again";
        EXPECT_EQ(rewritten["notifications"].size(), kept.size());
        EXPECT_EQ(Ids(LocalNotificationsStandIn(data.Path(), clock).Scheduled()), Ids(kept)) << "and reads back as kept";

        device.RegisterChannel(Channel());
        // Empties what the row kept, so the same {77} holds for each case, including the one that
        // filled the schedule to its limit.
        device.CancelAllNotifications();
        device.SendNotification(Note(77, clock.now + 1h));
        EXPECT_EQ(Ids(device.Scheduled()), std::vector<std::int32_t>{77}) << "the device still works";
    }
}

TEST(LocalNotificationsStandIn, AScheduleThatIsNotARegularFileIsLoggedAndNeverBlocks) {
    Testing::TempDir data;
    Clock clock;
    auto file = data.Path() / LocalNotificationsStandIn::FileName;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Platform::LogCapture log;
    LocalNotificationsStandIn device(data.Path(), clock);
    EXPECT_TRUE(device.Scheduled().empty());
    EXPECT_TRUE(log.Contains("cannot be read and is replaced by an empty one"));
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the pipe was replaced by a schedule";
}

TEST(UtcTimeText, OnlyTheCanonicalFormReads) {
    auto time = Platform::ParseUtcTime("2026-12-23T06:30:13.123Z");
    ASSERT_TRUE(time);
    EXPECT_EQ(Platform::FormatUtcTime(*time), "2026-12-23T06:30:13.123Z");
    // Year 1 is the earliest accepted, as year 0 is among the refused texts. It also lies far
    // outside what 64-bit nanoseconds around 1970 can hold.
    EXPECT_EQ(Platform::FormatUtcTime(*Platform::ParseUtcTime("0001-01-01T00:00:00.000Z")), "0001-01-01T00:00:00.000Z");
    EXPECT_EQ(Platform::FormatUtcTime(*Platform::ParseUtcTime("2024-02-29T23:59:59.999Z")), "2024-02-29T23:59:59.999Z");
    // Each text breaks one rule: no milliseconds, a space for the T, month 13, February 29 outside
    // a leap year, hour 24, minute 60, year 0, a sign among the digits, no Z, nothing at all.
    for (const char* bad : {"2026-12-23T06:30:13Z", "2026-12-23 06:30:13.123Z", "2026-13-01T00:00:00.000Z",
                            "2025-02-29T00:00:00.000Z", "2026-12-23T24:00:00.000Z", "2026-12-23T06:60:00.000Z",
                            "0000-01-01T00:00:00.000Z", "+026-12-23T06:30:13.123Z", "2026-12-23T06:30:13.123", ""})
        EXPECT_FALSE(Platform::ParseUtcTime(bad)) << bad;
}

}  // namespace
