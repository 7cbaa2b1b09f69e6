#include "platform/engine/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/util/data_file.h"

namespace Platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto file = folder / FileName;
    // The one safe open of the data folder: a link, folder or second name planted at the lock's name
    // is moved aside and the lock taken on a new file, so no planted thing lets a second program in.
    try {
        fd = OpenDataFile(file);
    } catch (const std::exception& e) {
        problem = e.what();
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
        fd = -1;
        return;
    }
    outcome = Outcome::Held;
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace Platform
