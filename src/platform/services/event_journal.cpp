#include "platform/services/event_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/util/data_file.h"

namespace Platform {

namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path file, std::size_t maxBytes) : file(std::move(file)), maxBytes(maxBytes) {}

EventJournal::~EventJournal() {
    std::lock_guard lock(mutex);
    CloseUnderLock();
}

std::filesystem::path EventJournal::RotatedPath() const {
    auto rotated = file;
    rotated += ".1";
    return rotated;
}

bool EventJournal::Record(std::string_view name, const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["name"] = std::string(name);
    entry["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    entry["time"] = UtcNow();
    // Outside data may carry broken UTF-8; it is recorded with replacement characters, not thrown on.
    auto line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    std::lock_guard lock(mutex);
    if (line.size() > MaxLineBytes) {
        Log::Warning(fmt::format("Event {0} not recorded in {1}: {2} bytes is over the line limit", std::string(name),
                                 file.filename().string(), line.size()));
        return false;
    }
    if (!OpenUnderLock()) return false;
    if (size > 0 && size + line.size() > maxBytes) {
        RotateUnderLock();
        if (!OpenUnderLock()) return false;
    }
    return AppendUnderLock(line);
}

bool EventJournal::OpenUnderLock() {
    if (fd >= 0) return true;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string problem;
    try {
        fd = OpenDataFile(file, O_APPEND);
    } catch (const std::exception& e) {
        problem = std::string(": ") + e.what();
    }
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) != 0) CloseUnderLock();
    if (fd < 0) {
        if (!warned) Log::Warning("Analytics events file " + file.string() + " cannot be written" + problem);
        warned = true;
        return false;
    }
    size = static_cast<std::size_t>(info.st_size);
    RepairTornTailUnderLock();
    return fd >= 0;
}

void EventJournal::RepairTornTailUnderLock() {
    if (size == 0) return;
    // Every whole line ends with a line feed and is shorter than MaxLineBytes, so the last line feed
    // lies within that many bytes of the end; past it is what a power cut left of a line.
    const std::size_t window = std::min(size, MaxLineBytes + 1);
    std::vector<char> tail(window);
    if (::pread(fd, tail.data(), window, static_cast<off_t>(size - window)) != static_cast<ssize_t>(window)) return;
    if (tail.back() == '\n') return;
    for (std::size_t i = window; i-- > 0;) {
        if (tail[i] != '\n') continue;
        const std::size_t keep = size - window + i + 1;
        if (::ftruncate(fd, static_cast<off_t>(keep)) == 0) size = keep;
        return;
    }
    // No line end at all near the end: not a file of ours; keep it aside rather than append to it.
    RotateUnderLock();
    OpenUnderLock();
}

void EventJournal::RotateUnderLock() {
    CloseUnderLock();
    std::error_code ec;
    std::filesystem::rename(file, RotatedPath(), ec);
    if (ec) std::filesystem::remove(file, ec);  // never append past the cap
}

bool EventJournal::AppendUnderLock(const std::string& line) {
    std::size_t written = 0;
    while (written < line.size()) {
        auto n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // A full disk: cut the partial line back off, so the file still ends on a whole line.
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) CloseUnderLock();
            if (!warned) Log::Warning("Analytics events file " + file.string() + " cannot be written: " + std::strerror(error));
            warned = true;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    size += written;
    return true;
}

void EventJournal::CloseUnderLock() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace Platform
