#pragma once
// A run's input as a small JSON file (`--record FILE`, `--replay FILE`): the seed and the choices
// that decide what the game does, how many frames the run lasted, and every pointer press and
// release the game was given. An event's frame is the step before which it is fed: a press the
// window delivered before step 12 and a press the bot made during step 11 are both frame 12, so a
// replay that feeds it just before step 12 gives the game what it had.
//
//   {"seed": 7, "build": "release", "platform": "android", "level": null, "frames": 4210,
//    "events": [{"frame": 130, "phase": "down", "x": 360, "y": 900, "device": "touch"}, ...]}
//
// Trust model: the file comes from outside. ParseRunRecord bounds its size and depth and checks
// every field before anything is used; a bad file is one BadRunRecord naming the first fault.

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Splotter::Lab {

struct RecordedPointer {
    long frame = 0;       // fed just before this step (0: before the first)
    bool down = true;     // press, else release
    float x = 0, y = 0;   // logical screen point, origin bottom-left
    bool touch = true;    // touch screen, else mouse
};

struct RunRecord {
    unsigned seed = 0;
    std::string build = "release";     // "debug" | "release"
    std::string platform = "android";  // "editor" | "android" | "ios"
    std::optional<int> level;          // `--level`
    long frames = 0;                   // steps the run took
    std::vector<RecordedPointer> events;  // in the order fed; frames never go back
};

struct BadRunRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t MaxRunRecordBytes = 32u << 20;
inline constexpr std::size_t MaxRunRecordEvents = 300000;   // about 22 MB as written; a recorder keeps no more
// 2^40, or as many as a 32-bit long holds (the WebAssembly build).
inline constexpr long MaxRunRecordFrames = long(std::min<long long>(1LL << 40, std::numeric_limits<long>::max()));

std::string RunRecordText(const RunRecord& record);
RunRecord ParseRunRecord(std::string_view text);
// Reads at most MaxRunRecordBytes of a regular file; BadRunRecord when it cannot.
RunRecord ReadRunRecord(const std::filesystem::path& path);
// Written beside `path` first, then moved over it; false when the file could not be written.
bool WriteRunRecord(const std::filesystem::path& path, const RunRecord& record);

}  // namespace Orvane::Splotter::Lab
