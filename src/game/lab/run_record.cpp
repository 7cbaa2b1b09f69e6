/*
 * Converts a RunRecord to and from JSON text and moves that text to and from disk. Reading runs
 * from ReadRunRecord through ParseRunRecord to Event, and the small helpers throw through Refuse
 * at the first fault, so a record that is returned has passed all the checks. Writing makes no
 * such checks: it takes the text from RunRecordText and puts it in place by a rename.
 */
#include "game/lab/run_record.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Orvane::Splotter::Lab {
namespace {

using nlohmann::json;

constexpr int MaxDepth = 4;          // the document, the event list, an event
constexpr float MaxCoordinate = 1e5f;  // far outside any screen, inside any float sense

[[noreturn]] void Refuse(const std::string& why) { throw BadRunRecord(why); }

const json& Member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) Refuse(std::string("no \"") + name + "\"");
    return *it;
}

// Both bounds are inclusive. `high` must not be negative, because the unsigned branch casts it to
// unsigned. That comparison comes first so the signed cast after it cannot wrap:
// 18446744073709551615 is refused as too large, where a signed read would have made it -1.
long WholeNumber(const json& value, const std::string& what, long low, long high) {
    // A number written with a fraction or exponent, such as 7.0, parses as floating point and is
    // refused here.
    if (!value.is_number_integer()) Refuse(what + " is not a whole number");
    // A whole number that is not negative parses as unsigned, and may not fit a signed one.
    const bool outside = value.is_number_unsigned()
                             ? value.get<unsigned long long>() > static_cast<unsigned long long>(high) ||
                                   static_cast<long long>(value.get<unsigned long long>()) < low
                             : value.get<long long>() < low || value.get<long long>() > high;
    if (outside) Refuse(what + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    return static_cast<long>(value.get<long long>());
}

// A value that is not a string skips the loop and gets the same refusal as an unknown word, for
// example "event 3 phase is not one of down|up".
std::string OneOf(const json& value, const std::string& what, std::initializer_list<const char*> allowed) {
    if (value.is_string())
        for (const char* name : allowed)
            if (value.get_ref<const std::string&>() == name) return name;
    Refuse(fmt::format("{0} is not one of {1}", what, fmt::join(allowed, "|")));
}

float Coordinate(const json& value, const std::string& what) {
    if (!value.is_number()) Refuse(what + " is not a number");
    const double d = value.get<double>();
    // Checked as a double, before narrowing, so a number like 1e300 is refused instead of
    // overflowing the float. The limit itself is accepted.
    if (!std::isfinite(d) || std::fabs(d) > MaxCoordinate) Refuse(what + " is outside the screen's sense");
    return static_cast<float>(d);
}

RecordedPointer Event(const json& event, size_t index, long previousFrame, long frames) {
    const std::string at = "event " + std::to_string(index);
    if (!event.is_object()) Refuse(at + " is not an object");
    RecordedPointer pointer;
    // A frame equal to `frames` is allowed: it belongs to input that came after the last step.
    pointer.frame = WholeNumber(Member(event, "frame"), at + " frame", 0, frames);
    // Equal frames pass, so several events can be fed before the same step, in list order.
    if (pointer.frame < previousFrame) Refuse(at + " goes back in frames");
    pointer.down = OneOf(Member(event, "phase"), at + " phase", {"down", "up"}) == "down";
    pointer.x = Coordinate(Member(event, "x"), at + " x");
    pointer.y = Coordinate(Member(event, "y"), at + " y");
    // The one optional field: without it the pointer keeps its default, touch.
    if (event.contains("device")) pointer.touch = OneOf(event["device"], at + " device", {"touch", "mouse"}) == "touch";
    return pointer;
}

}  // namespace

std::string RunRecordText(const RunRecord& record) {
    json events = json::array();
    for (const auto& e : record.events)
        events.push_back({{"frame", e.frame}, {"phase", e.down ? "down" : "up"}, {"x", e.x}, {"y", e.y}, {"device", e.touch ? "touch" : "mouse"}});
    // A run without a level writes null instead of leaving the key out, because parsing demands
    // that the key is there.
    json document = {{"seed", record.seed},     {"build", record.build},
                     {"platform", record.platform}, {"level", record.level ? json(*record.level) : json(nullptr)},
                     {"frames", record.frames}, {"events", std::move(events)}};
    return document.dump() + "\n";
}

RunRecord ParseRunRecord(std::string_view text) {
    if (text.size() > MaxRunRecordBytes) Refuse("larger than " + std::to_string(MaxRunRecordBytes) + " bytes");
    json document;
    try {
        document = json::parse(text, [](int depth, json::parse_event_t, json&) {
            // BadRunRecord is not a json::exception, so it passes the catch below and keeps its
            // own message.
            if (depth > MaxDepth) throw BadRunRecord("nested deeper than " + std::to_string(MaxDepth));
            return true;
        });
    } catch (const json::exception& e) {
        Refuse(std::string("not JSON (") + e.what() + ")");
    }
    if (!document.is_object()) Refuse("not a JSON object");
    RunRecord record;
    record.seed = static_cast<unsigned>(WholeNumber(Member(document, "seed"), "seed", 0, std::numeric_limits<unsigned>::max()));
    record.build = OneOf(Member(document, "build"), "build", {"debug", "release"});
    record.platform = OneOf(Member(document, "platform"), "platform", {"editor", "android", "ios"});
    if (const auto& level = Member(document, "level"); !level.is_null())
        record.level = static_cast<int>(WholeNumber(level, "level", 1, std::numeric_limits<int>::max()));
    record.frames = WholeNumber(Member(document, "frames"), "frames", 0, MaxRunRecordFrames);
    const auto& events = Member(document, "events");
    if (!events.is_array()) Refuse("events is not a list");
    // Checked before the reserve, so the file cannot make it allocate for more events than the
    // limit.
    if (events.size() > MaxRunRecordEvents) Refuse("more than " + std::to_string(MaxRunRecordEvents) + " events");
    record.events.reserve(events.size());
    long previous = 0;
    // Each stored event's frame becomes the lower bound for the next. Frames 5, 5, 9 pass; 5, 4
    // stops with "event 1 goes back in frames".
    for (size_t i = 0; i < events.size(); ++i) previous = record.events.emplace_back(Event(events[i], i, previous, record.frames)).frame;
    return record;
}

RunRecord ReadRunRecord(const std::filesystem::path& path) {
    std::error_code error;
    // With the error code a missing path gives false instead of a filesystem exception, so callers
    // see a BadRunRecord.
    if (!std::filesystem::is_regular_file(path, error)) Refuse("not a readable regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) Refuse("cannot be opened");
    // One byte more than the limit: a file that is too large fills it and is refused by
    // ParseRunRecord, instead of being cut short and parsed.
    std::string text(MaxRunRecordBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer puts the stream in a failed state, which is expected here;
    // gcount tells how many bytes arrived.
    text.resize(size_t(in.gcount()));
    return ParseRunRecord(text);
}

bool WriteRunRecord(const std::filesystem::path& path, const RunRecord& record) {
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << RunRecordText(record);
        // Flushed before the test, so an error in writing buffered data shows up in time to skip
        // the rename and keep any earlier file at `path`.
        out.flush();
        if (!out) return false;
    }
    // The stream is closed by the end of the block above, so the rename moves a finished file.
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace Orvane::Splotter::Lab
