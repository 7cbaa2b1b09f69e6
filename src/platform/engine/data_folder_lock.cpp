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
    // The folder itself is locked first: whatever is later planted at the lock file's name (and moved
    // aside by the next program), the folder stays locked while this process lives.
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        problem = folder.string() + ": " + std::strerror(errno);
        return;
    }
    if (!Take(folderFd, folder)) return;
    auto file = folder / FileName;
    // The one safe open of the data folder: a link, folder or second name planted at the lock's name
    // is moved aside and the lock taken on a new file, so no planted thing lets a second program in.
    try {
        fd = OpenDataFile(file);
    } catch (const std::exception& e) {
        problem = e.what();
        return;
    }
    if (!Take(fd, file)) return;
    outcome = Outcome::Held;
}

bool DataFolderLock::Take(int descriptor, const std::filesystem::path& what) {
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK)
            outcome = Outcome::Busy;
        else
            problem = what.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
    if (folderFd >= 0) ::close(folderFd);
}

}  // namespace Platform
