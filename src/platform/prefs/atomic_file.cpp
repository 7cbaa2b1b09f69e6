#include "platform/prefs/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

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
    if (keepBackup && std::filesystem::exists(file, ec)) {
        auto bak = file;
        bak += ".bak";
        // A copy, not a move: the target must exist at every moment so a crash never loses both.
        std::filesystem::remove(bak, ec);
        std::filesystem::copy_file(file, bak, std::filesystem::copy_options::overwrite_existing, ec);
    }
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

}  // namespace Platform
