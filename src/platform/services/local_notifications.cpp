/*
 * Keeps a schedule of notifications in memory, ordered by fire time, and mirrors it as a whole in
 * one JSON file. The first call that needs the schedule loads the file and delivers what fell due
 * in the meantime; after that each change is written back at once. Delivering means logging a
 * notification and removing it, which Tick does as time passes. Damaged entries are left out one
 * by one, and a file that cannot be read as a schedule gives an empty one.
 */
#include "platform/services/local_notifications.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/util/outside_input.h"

namespace Platform {

// Cut to milliseconds, the precision of the text form, so a time taken here survives being written
// and read back unchanged.
UtcTime SystemUtcClock::Now() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string FormatUtcTime(UtcTime time) {
    using namespace std::chrono;
    // floor goes to the earlier day even before 1970, which keeps the time of day non-negative: -1
    // ms is 1969-12-31 at 23:59:59.999.
    auto day = floor<days>(time);
    year_month_day date{day};
    hh_mm_ss clock{time - day};
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

// The inverse of FormatUtcTime for the years 0001 to 9999; text of any other form gives none
// instead of a guess.
std::optional<UtcTime> ParseUtcTime(std::string_view text) {
    using namespace std::chrono;
    // Exactly "YYYY-MM-DDTHH:MM:SS.mmmZ": digits where digits go, the separators in their places.
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    // Relies on the loop above having proved these places to be digits.
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                        day{static_cast<unsigned>(number(8, 2))}};
    int h = number(11, 2), m = number(14, 2), s = number(17, 2), ms = number(20, 3);
    // The shape alone would let through 2023-02-29 or 24:00:00. ok() checks the day against its
    // month and leap year; a leap second, 60, is refused too. Three digits cannot exceed 999, so
    // milliseconds need no test.
    if (number(0, 4) < 1 || !date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{m} + seconds{s} + milliseconds{ms};
}

namespace {

using ScheduleJson = nlohmann::json;

ScheduleJson NotificationToJson(const DeviceNotification& n) {
    return ScheduleJson{{"Id", n.Id},           {"Title", n.Title},         {"Text", n.Text},
                {"FireTime", FormatUtcTime(n.FireTime)}, {"Group", n.Group}, {"SmallIcon", n.SmallIcon},
                {"LargeIcon", n.LargeIcon}, {"ChannelId", n.ChannelId}};
}

// The reference points into `entry` and is good only while that lives. A missing member and one of
// another type throw the same message.
const std::string& NotificationTextMember(const ScheduleJson& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_string()) throw std::invalid_argument(fmt::format("\"{0}\" is not a text", name));
    return it->get_ref<const std::string&>();
}

// One entry of the file; throws naming the member that is wrong.
DeviceNotification NotificationFromJson(const ScheduleJson& entry) {
    if (!entry.is_object()) throw std::invalid_argument("not an object");
    DeviceNotification n;
    auto id = entry.find("Id");
    // Unsigned values are compared as unsigned first, so a huge one cannot turn negative in a
    // conversion: 4294967295 is refused, not read as -1. A number with a fraction part, even 5.0,
    // is not an integer here.
    bool fits = id != entry.end() &&
                (id->is_number_unsigned() ? id->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                          : id->is_number_integer() && std::in_range<std::int32_t>(id->get<std::int64_t>()));
    if (!fits) throw std::invalid_argument("\"Id\" is not a 32-bit integer");
    n.Id = id->get<std::int32_t>();
    auto time = ParseUtcTime(NotificationTextMember(entry, "FireTime"));
    if (!time) throw std::invalid_argument("\"FireTime\" is not a UTC date-time");
    n.FireTime = *time;
    n.Title = NotificationTextMember(entry, "Title");
    n.Text = NotificationTextMember(entry, "Text");
    n.Group = NotificationTextMember(entry, "Group");
    n.SmallIcon = NotificationTextMember(entry, "SmallIcon");
    n.LargeIcon = NotificationTextMember(entry, "LargeIcon");
    n.ChannelId = NotificationTextMember(entry, "ChannelId");
    return n;
}

}  // namespace

LocalNotificationsStandIn::LocalNotificationsStandIn(std::filesystem::path dataFolder, const IUtcClock& clock)
    : file(std::move(dataFolder) / FileName), clock(clock) {}

void LocalNotificationsStandIn::EnsureLoaded() {
    if (loaded) return;
    // Set before reading, so loading is tried once only; if it fails, the empty schedule stands
    // for the rest of the run.
    loaded = true;
    Read();
    DeliverDue("while the program was closed");
}

// Throws when the text as a whole is no schedule; a bad entry is only counted. The result is
// ordered by fire time, holds each id once and has at most `maxEntries` entries.
ScheduleRead ParseScheduleText(std::string_view text, std::size_t maxEntries) {
    CheckJsonDepth(text);
    auto document = ScheduleJson::parse(text);
    // A document that is not an object is given end() as well, so one test below covers both it
    // and a missing list.
    auto list = document.is_object() ? document.find("notifications") : document.end();
    if (list == document.end() || !list->is_array()) throw std::invalid_argument("it is not a schedule");
    ScheduleRead read;
    auto& schedule = read.notifications;
    std::unordered_map<std::int32_t, size_t> places;  // id -> its entry in the schedule
    for (auto& entry : *list) {
        try {
            // Read in full before its id is claimed, so an unreadable entry cannot displace an
            // earlier good one with the same id.
            auto n = NotificationFromJson(entry);
            // For the ids 7, 3, 7 the places are 0 and 1; the second 7 overwrites place 0 and
            // `repeated` becomes 1.
            auto [place, added] = places.try_emplace(n.Id, schedule.size());
            if (added) {
                schedule.push_back(std::move(n));
            } else {
                schedule[place->second] = std::move(n);  // the later entry of an id is the one sent last
                ++read.repeated;
            }
        } catch (const std::exception& e) {
            // Only the first failure's reason is kept, the rest are just counted.
            if (read.unreadable++ == 0) read.firstUnreadable = e.what();
        }
    }
    // Must come before the cut below, so that the entries dropped are the latest ones. It also
    // makes the indexes in `places` stale, so they cannot be used from here on. Equal times keep
    // their order.
    std::stable_sort(schedule.begin(), schedule.end(), [](auto& a, auto& b) { return a.FireTime < b.FireTime; });
    if (schedule.size() > maxEntries) {
        read.dropped = schedule.size() - maxEntries;
        schedule.resize(maxEntries);
    }
    return read;
}

std::string ScheduleText(const std::vector<DeviceNotification>& notifications) {
    ScheduleJson list = ScheduleJson::array();
    for (auto& n : notifications) list.push_back(NotificationToJson(n));
    // Broken UTF-8 in a title or text is written as replacement characters; by default dump would
    // throw and the schedule would not be saved.
    return ScheduleJson{{"notifications", std::move(list)}}.dump(2, ' ', false, ScheduleJson::error_handler_t::replace);
}

// Leaves the schedule usable whatever the file holds. A missing file is not an error and is not
// created here; the file is rewritten only when what was loaded differs from it.
void LocalNotificationsStandIn::Read() {
    bool rewrite = false;
    try {
        auto text = ReadRegularFile(file, MaxScheduleBytes);
        if (!text) return;  // nothing scheduled yet
        auto read = ParseScheduleText(*text, MaxScheduled);
        schedule = std::move(read.notifications);
        if (read.unreadable > 0 || read.repeated > 0) {
            // Both kinds are summed: 2 unreadable and 1 repeated are logged as 3 left out, 1 of
            // them repeating an id.
            Log::Error(fmt::format("Local notifications: {0} entries of {1} are left out{2}{3}", read.unreadable + read.repeated,
                                   file.string(), read.repeated > 0 ? fmt::format(", {0} of them repeating an id", read.repeated) : "",
                                   read.unreadable > 0 ? "; the first unreadable one: " + read.firstUnreadable : ""));
            rewrite = true;
        }
        if (read.dropped > 0) {
            Log::Error(fmt::format("Local notifications: {0} holds more than {1} notifications; the {2} latest are dropped",
                                   file.string(), MaxScheduled, read.dropped));
            rewrite = true;
        }
    } catch (const std::exception& e) {
        // An exception can come from reading the file or from its text as a whole; either way
        // nothing of it is kept.
        schedule.clear();
        Log::Error(fmt::format("Local notifications: the schedule {0} cannot be read and is replaced by an empty one: {1}",
                               file.string(), Excerpt(e.what(), 200)));
        rewrite = true;
    }
    if (rewrite) Write();  // the file now says what the device holds
}

// A failure is logged and not passed on, so callers carry on with the schedule in memory. The
// whole list is written each time, so the next write that succeeds catches up.
void LocalNotificationsStandIn::Write() {
    try {
        WriteFileAtomically(file, ScheduleText(schedule));
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Local notifications: the schedule cannot be written: {0}", e.what()));
    }
}

// Tick and DeliverDue rely on this order, so it has to be restored after an entry is added or its
// time changes.
void LocalNotificationsStandIn::Sort() {
    std::stable_sort(schedule.begin(), schedule.end(), [](auto& a, auto& b) { return a.FireTime < b.FireTime; });
}

// Channels are not part of the file, so they have to be registered again in each run before
// anything is sent to them. An id already known has its channel replaced.
void LocalNotificationsStandIn::RegisterChannel(const NotificationChannel& channel) {
    EnsureLoaded();
    auto same = std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c.Id == channel.Id; });
    if (same != channels.end()) *same = channel;
    else channels.push_back(channel);
    Log::Info(fmt::format("Local notifications: channel \"{0}\" registered", channel.Id));
}

// Both refusals throw before the schedule is touched. An id already scheduled is replaced, which
// works even when the schedule is full.
void LocalNotificationsStandIn::SendNotification(const DeviceNotification& notification) {
    EnsureLoaded();
    if (std::none_of(channels.begin(), channels.end(), [&](auto& c) { return c.Id == notification.ChannelId; }))
        throw std::invalid_argument(fmt::format("No notification channel \"{0}\" is registered", notification.ChannelId));
    auto same = std::find_if(schedule.begin(), schedule.end(), [&](auto& s) { return s.Id == notification.Id; });
    if (same != schedule.end()) {
        *same = notification;
    } else {
        if (schedule.size() >= MaxScheduled)
            throw std::invalid_argument(fmt::format("The schedule is full ({0} notifications)", MaxScheduled));
        schedule.push_back(notification);
    }
    Sort();
    Write();
    Log::Info(fmt::format("Local notification {0} scheduled for {1}", notification.Id, FormatUtcTime(notification.FireTime)));
}

// An unknown id is ignored, without a write. Erasing keeps the order, so no sort is needed.
void LocalNotificationsStandIn::CancelNotification(std::int32_t id) {
    EnsureLoaded();
    auto same = std::find_if(schedule.begin(), schedule.end(), [&](auto& s) { return s.Id == id; });
    if (same == schedule.end()) return;
    schedule.erase(same);
    Write();
    Log::Info(fmt::format("Local notification {0} cancelled", id));
}

void LocalNotificationsStandIn::CancelAllNotifications() {
    EnsureLoaded();
    // Spares a write when there was nothing to cancel.
    bool had = !schedule.empty();
    schedule.clear();
    if (had) Write();
}

std::vector<DeviceNotification> LocalNotificationsStandIn::Scheduled() {
    EnsureLoaded();
    return schedule;
}

void LocalNotificationsStandIn::Tick() {
    // Cheap enough to call often: the front entry is the earliest, so if it is not due, none is.
    // Tick does not load the schedule itself and does nothing until another call has.
    if (!loaded || schedule.empty() || schedule.front().FireTime > clock.Now()) return;
    DeliverDue("");
}

// Needs a loaded, ordered schedule. An entry whose time equals now counts as due: at 10:00, of
// entries for 9:00, 10:00 and 11:00 the first two are delivered.
void LocalNotificationsStandIn::DeliverDue(std::string_view when) {
    auto now = clock.Now();
    auto due = std::find_if(schedule.begin(), schedule.end(), [&](auto& n) { return n.FireTime > now; });
    if (due == schedule.begin()) return;
    for (auto it = schedule.begin(); it != due; ++it)
        Log::Info(fmt::format("Local notification {0} delivered{1}: \"{2}\" - \"{3}\"", it->Id,
                              when.empty() ? std::string() : " " + std::string(when), Excerpt(it->Title, 120),
                              Excerpt(it->Text, 200)));
    // One erase and one write serve the whole batch. Until that write the file still lists these
    // entries, so a program that ends before it delivers them again at the next load.
    schedule.erase(schedule.begin(), due);
    Write();
}

}  // namespace Platform
