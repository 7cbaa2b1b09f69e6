#pragma once
// One program per data folder: an advisory lock on "splotter.lock" inside it, held for the lifetime
// of this object (the kernel drops it when the process ends, however it ends).
//
// Taking the lock changes nothing that is already there: the folder and the lock file are created
// only when missing, and a second program finds the lock taken without writing anything. The folder
// itself is locked as well, so a lock file replaced while the program runs lets no second one in. Anything at
// the lock's name that is not a regular file of one link is moved aside first (OpenDataFile). A
// folder where no lock can be taken (read-only, no permission) is Unavailable: the program refuses
// to run there, as it does beside another instance.

#include <filesystem>
#include <string>

namespace Platform {

class DataFolderLock {
public:
    enum class Outcome {
        Held,         // this process is the folder's only user
        Busy,         // another process holds it
        Unavailable,  // no lock could be taken here; see Problem()
    };
    static constexpr const char* FileName = "splotter.lock";

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Outcome State() const { return outcome; }
    const std::string& Problem() const { return problem; }

private:
    bool Take(int descriptor, const std::filesystem::path& what);  // false: Busy, or Unavailable with a problem

    int folderFd = -1;  // the folder, locked too: a lock file replaced under a running program does not free it
    int fd = -1;
    Outcome outcome = Outcome::Unavailable;
    std::string problem;
};

}  // namespace Platform
