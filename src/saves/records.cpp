/*
 * Converts save times to and from UTC text and keeps the table of record codecs. Formatting writes
 * three fraction digits, while parsing takes none or up to seven and cuts them to milliseconds, so
 * parsed text need not format back the same. Lookups return copies made under a shared lock, so a
 * codec stays usable after the lock is released.
 */
#include "saves/records.h"

#include <fmt/format.h>

#include <charconv>
#include <mutex>

namespace Corvid::Saves {

SaveTime UtcNow() { return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()); }

std::string FormatSaveTime(SaveTime time) {
    using namespace std::chrono;
    // floor rounds to the earlier day even before 1970, so the clock part is never negative: one
    // millisecond before the epoch gives 1969-12-31 and 23:59:59.999.
    auto day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss clock{time - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

namespace {
// Checks its own bounds and leaves `out` alone on failure; signs and spaces are refused.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    auto first = text.data() + at;
    for (size_t i = 0; i < count; ++i)
        if (first[i] < '0' || first[i] > '9') return false;
    std::from_chars(first, first + count, out);
    return true;
}
}  // namespace

std::optional<SaveTime> ParseSaveTime(std::string_view text) {
    using namespace std::chrono;
    // yyyy-mm-ddThh:mm:ss[.f{1,7}](Z|+00:00)
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test must precede the indexing of separators, the last of which is at 16.
    if (!Digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
        !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
        return std::nullopt;
    size_t at = 19;
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        size_t start = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        size_t count = at - start;
        if (count == 0 || count > 7) return std::nullopt;
        // Missing digits count as zero and extra ones are cut, not rounded: ".5" gives 500,
        // ".1239999" gives 123.
        for (size_t i = 0; i < 3; ++i) millis = millis * 10 + (i < count ? text[start + i] - '0' : 0);
    }
    auto zone = text.substr(at);
    if (zone != "Z" && zone != "+00:00") return std::nullopt;
    if (y < 1 || y > 9999 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Refuses days the calendar lacks, such as 30 February, and month 0 or 13.
    if (!ymd.ok()) return std::nullopt;
    return SaveTime{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{millis};
}

bool SaveRecordRegistry::Add(SaveRecordType type) {
    std::unique_lock lock(mutex);
    // The class is checked before anything is erased, so a refused call leaves the table
    // unchanged.
    for (auto& t : types)
        if (t.type == type.type) return false;
    std::erase_if(types, [&](const SaveRecordType& t) { return t.name == type.name; });
    types.push_back(std::move(type));
    return true;
}

std::optional<SaveRecordType> SaveRecordRegistry::FindByName(const std::string& name) const {
    std::shared_lock lock(mutex);
    // The empty check keeps an empty name from matching records that have no former name.
    for (auto& t : types)
        if (t.name == name || (!t.formerName.empty() && t.formerName == name)) return t;
    return std::nullopt;
}

std::optional<SaveRecordType> SaveRecordRegistry::FindByType(std::type_index type) const {
    std::shared_lock lock(mutex);
    for (auto& t : types)
        if (t.type == type) return t;
    return std::nullopt;
}

std::vector<SaveRecordType> SaveRecordRegistry::All() const {
    std::shared_lock lock(mutex);
    return types;
}

}  // namespace Corvid::Saves
