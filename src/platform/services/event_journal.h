#pragma once
// The record the outside-service stand-ins keep of what they were asked to do: one JSON object per
// line, {"name": …, "parameters": {…}, "time": "2026-12-24T08:47:06.123Z"}, in a file of the data folder.
//
// Crash model: a line is built whole and handed to the system in one append, so whatever was
// recorded before a crash stays, and at most the one line being appended can be torn (a process
// killed inside that append, or a power cut). A torn last line is cut off when the journal next
// opens the file, before anything is appended, so lines never run into each other. A failed append
// (a full disk) is cut back at once, never left half-written.
// Size: when a line would take the file past `maxBytes`, the file becomes "<name>.1" (replacing the
// older one) and a fresh file starts, so one journal keeps at most twice `maxBytes` on disk. A line
// longer than MaxLineBytes is not recorded (a warning says so).

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Platform {

class EventJournal {
public:
    static constexpr std::size_t DefaultMaxBytes = 512 * 1024;
    static constexpr std::size_t MaxLineBytes = 16 * 1024;

    explicit EventJournal(std::filesystem::path file, std::size_t maxBytes = DefaultMaxBytes);
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // False when the line was not recorded (too long, or the file cannot be written; logged once).
    bool Record(std::string_view name, const nlohmann::ordered_json& parameters);

    const std::filesystem::path& FilePath() const { return file; }
    std::filesystem::path RotatedPath() const;  // "<name>.1"

private:
    bool OpenUnderLock();
    void RepairTornTailUnderLock();
    void RotateUnderLock();
    bool AppendUnderLock(const std::string& line);
    void CloseUnderLock();

    const std::filesystem::path file;
    const std::size_t maxBytes;
    std::mutex mutex;
    int fd = -1;            // under the lock
    std::size_t size = 0;   // under the lock: bytes in the file
    bool warned = false;    // under the lock: an unwritable file is reported once
};

}  // namespace Platform
