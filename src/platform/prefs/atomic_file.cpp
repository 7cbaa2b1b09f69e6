#include "platform/prefs/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/util/data_file.h"
#include "platform/util/outside_input.h"

namespace Platform {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool keepBackup) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A fresh name each time: an existing "<file>.tmp" (or a link planted there) is never written through.
    auto [fd, tmp] = CreateTempBeside(file);
    struct RemoveUnlessRenamed {
        const std::filesystem::path& path;
        bool renamed = false;
        ~RemoveUnlessRenamed() {
            std::error_code ignored;
            if (!renamed) std::filesystem::remove(path, ignored);
        }
    } cleanup{tmp};
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            Fail("cannot write", tmp);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        Fail("cannot flush", tmp);
    }
    if (::close(fd) != 0) Fail("cannot close", tmp);
    if (keepBackup) {
        auto bak = file;
        bak += ".bak";
        struct stat old {};
        // Only a regular file we wrote is kept; a pipe, device or link found at the name is not.
        // A second name for the old file, not a copy: the target exists at every moment, so a crash
        // never loses both, and a huge file costs nothing to keep.
        if (::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            std::filesystem::remove(bak, ec);
            if (::link(file.c_str(), bak.c_str()) != 0)  // a folder on a file system without links
                std::filesystem::copy_file(file, bak, std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    SetAsideOddDataFile(file);  // a folder or a second name there is not ours to replace unseen
    if (::rename(tmp.c_str(), file.c_str()) != 0) Fail("cannot replace", file);
    cleanup.renamed = true;
    if (file.has_parent_path()) {
        int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

int RemoveStaleTempFiles(const std::filesystem::path& file, std::chrono::seconds minAge) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const auto prefix = file.filename().string() + ".tmp.";
    constexpr std::size_t uniquePart = 6;  // mkostemp's XXXXXX
    auto isOurs = [&](const std::string& name) {
        if (name.size() != prefix.size() + uniquePart || name.compare(0, prefix.size(), prefix) != 0) return false;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
        return true;
    };
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (!isOurs(path.filename().string())) continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) continue;
        if (now.tv_sec - info.st_mtim.tv_sec < minAge.count()) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace Platform
