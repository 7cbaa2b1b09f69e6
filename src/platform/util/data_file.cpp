/*
 * Opens a data file by inspecting its name with lstat, opening it, then checking with fstat that
 * the descriptor belongs to the same inode. A name that fails inspection is renamed aside and the
 * next pass creates a new file there. Writers that replace a whole file by rename need only the
 * lighter check, which moves nothing but folders and special files. Failures leave as exceptions
 * carrying the path.
 */
#include "platform/util/data_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/log/log.h"

namespace Platform {
namespace {

[[noreturn]] void FailOnDataFile(const std::string& what, const std::filesystem::path& path, int error) {
    // An `error` of 0 means no system call is to blame, so the errno text is left out.
    throw std::runtime_error(what + " " + path.string() + (error ? std::string(": ") + std::strerror(error) : ""));
}

// Given lstat's result, a symbolic link fails the regular-file test itself, whatever it points at.
bool OursAlone(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_nlink == 1; }

std::string DescribeOdd(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "a link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    // Regular files get here only after failing OursAlone, so the link count must be other than
    // one.
    if (S_ISREG(info.st_mode)) return "a file with another name elsewhere";
    return "not a regular file";
}

void MoveOddAside(const std::filesystem::path& file, const struct stat& info) {
    auto base = file.string() + ".unreadable-" + UtcStamp();
    auto aside = base;
    struct stat taken {};
    // lstat also counts a dangling link as taken. The name must be free because rename would
    // replace an existing file: a second clash within one second gives "-2", then "-3".
    for (int n = 2; ::lstat(aside.c_str(), &taken) == 0; ++n) aside = fmt::format("{0}-{1}", base, n);
    // rename moves the link or the name itself: nothing outside the folder is touched.
    if (::rename(file.c_str(), aside.c_str()) != 0) FailOnDataFile("Cannot move aside", file, errno);
    Log::Warning(fmt::format("{0} in the data folder was {1}; it is kept as {2} and a new file is used",
                             file.filename().string(), DescribeOdd(info), std::filesystem::path(aside).filename().string()));
}

}  // namespace

int OpenDataFile(const std::filesystem::path& file, int extraFlags, bool* created) {
    constexpr int base = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    // Each `continue` uses up an attempt, so a name that keeps changing ends in the exception
    // below instead of looping forever.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno != ENOENT) FailOnDataFile("Cannot inspect", file, errno);
            // O_EXCL fails on any existing name, even a dangling link, so a descriptor from here
            // needs no fstat comparison.
            int fd = ::open(file.c_str(), base | O_CREAT | O_EXCL | extraFlags, 0644);
            if (fd >= 0) {
                if (created) *created = true;
                return fd;
            }
            if (errno == EEXIST) continue;  // another writer made it first: look again
            FailOnDataFile("Cannot create", file, errno);
        }
        if (!OursAlone(info)) {
            MoveOddAside(file, info);
            continue;
        }
        int fd = ::open(file.c_str(), base | extraFlags);
        if (fd < 0) {
            // ELOOP is O_NOFOLLOW's answer when a link now holds the name.
            if (errno == ENOENT || errno == ELOOP) continue;  // replaced since the lstat
            FailOnDataFile("Cannot open", file, errno);
        }
        struct stat opened {};
        // The file opened must be the one inspected, and still ours.
        if (::fstat(fd, &opened) == 0 && OursAlone(opened) && opened.st_ino == info.st_ino && opened.st_dev == info.st_dev) {
            if (created) *created = false;
            return fd;
        }
        ::close(fd);
    }
    FailOnDataFile("No safe file can be opened at", file, 0);
}

void SetAsideOddDataFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        // With nothing at the name, the caller's rename has no obstacle.
        if (errno == ENOENT) return;
        FailOnDataFile("Cannot inspect", file, errno);
    }
    // rename replaces a link or a second name without touching what it points at; only a folder or a
    // special file would make every rename fail.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) MoveOddAside(file, info);
}

std::string UtcStamp() {
    using namespace std::chrono;
    auto now = floor<seconds>(system_clock::now());
    auto day = floor<days>(now);
    year_month_day ymd{day};
    // What remains after the whole days is the time of day: 5400 seconds past midnight gives
    // 01:30:00.
    hh_mm_ss clock{now - day};
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), clock.hours().count(), clock.minutes().count(),
                       clock.seconds().count());
}

}  // namespace Platform
