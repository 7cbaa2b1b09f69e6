/*
 * Opens or creates the lock file in the constructor, takes a non-blocking exclusive flock on it
 * and keeps the descriptor open until the destructor closes it, which releases the lock.
 */
#include "platform/engine/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto file = folder / FileName;
    // Never through a link planted at the name; an existing file is opened as it is.
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    fd = ::open(file.c_str(), O_RDWR | flags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
        if (fd < 0 && errno == EEXIST) fd = ::open(file.c_str(), O_RDWR | flags);  // another one made it first
    }
    // flock needs no write access, so a read-only descriptor can still hold the exclusive lock.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        problem = file.string() + ": " + std::strerror(errno);
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            outcome = Outcome::Busy;
        } else {
            problem = file.string() + ": " + std::strerror(errno);
        }
        ::close(fd);
        // With -1 here the destructor skips its close; by then the number could belong to another
        // open file.
        fd = -1;
        return;
    }
    outcome = Outcome::Held;
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace Platform
