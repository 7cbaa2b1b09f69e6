#include "saves/local_save_worker.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/log/log.h"

namespace Corvid::Saves {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error = errno) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

void WriteAndFlush(const std::filesystem::path& tmp, const SaveBytes& data) {
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) Fail("Cannot create", tmp);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd.Get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", tmp);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) Fail("Cannot flush", tmp);
    if (::close(fd.Release()) != 0) Fail("Cannot close", tmp);
}

void SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) Fail("Cannot sync folder", folder);
}

}  // namespace

std::optional<SaveBytes> ReadWholeFile(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("Cannot open", file);
    }
    SaveBytes out;
    std::uint8_t buffer[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", file);
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

Task<std::optional<SaveBytes>> LocalSaveWorker::Read(const std::optional<std::string>&) {
    try {
        return Task<std::optional<SaveBytes>>::FromResult(ReadWholeFile(filename));
    } catch (...) {
        return Task<std::optional<SaveBytes>>::FromError(std::current_exception());
    }
}

Task<std::optional<SaveBytes>> LocalSaveWorker::ReadBackup(const std::optional<std::string>&) {
    try {
        return Task<std::optional<SaveBytes>>::FromResult(ReadWholeFile(BackupPath()));
    } catch (...) {
        return Task<std::optional<SaveBytes>>::FromError(std::current_exception());
    }
}

Task<bool> LocalSaveWorker::Write(const SaveBytes& data, const std::optional<std::string>&) {
    auto tmp = TempPath();
    auto bak = BackupPath();
    try {
        if (filename.empty()) throw std::invalid_argument("destinationFileName is null");
        auto folder = filename.parent_path();
        std::filesystem::create_directories(folder);
        WriteAndFlush(tmp, data);
        // The previous file becomes the backup without ever leaving "save.dat" missing.
        if (::unlink(bak.c_str()) != 0 && errno != ENOENT) Fail("Cannot remove", bak);
        if (::link(filename.c_str(), bak.c_str()) != 0 && errno != ENOENT) {
            if (errno != EPERM && errno != EXDEV && errno != EMLINK) Fail("Cannot keep backup", bak);
            std::filesystem::copy_file(filename, bak, std::filesystem::copy_options::overwrite_existing);
        }
        if (::rename(tmp.c_str(), filename.c_str()) != 0) Fail("Cannot replace", filename);
        SyncFolder(folder);
        return Task<bool>::FromResult(true);
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Save was not written: ") + e.what());
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return Task<bool>::FromResult(false);
    }
}

}  // namespace Corvid::Saves
