/*
 * Bounds what comes from outside: file size, JSON nesting and the length of quoted text, and
 * creates temporary files beside a target. The functions work independently; failures throw
 * std::runtime_error, except that a missing file gives an empty optional.
 */
#include "platform/util/outside_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + (error ? std::string(": ") + std::strerror(error) : ""));
}

// Closes the descriptor on every way out, including a throw from Fail; a copy would close it
// twice.
class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }

private:
    int fd;
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, before the type check
    // below can reject it.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("Cannot open", file, errno);
    }
    struct stat info {};
    // Inspects the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd.Get(), &info) != 0) Fail("Cannot inspect", file, errno);
    if (!S_ISREG(info.st_mode)) Fail("Not a regular file:", file, 0);
    auto tooLarge = [&] { Fail("File is larger than " + std::to_string(maxBytes) + " bytes:", file, 0); };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) tooLarge();

    std::string out;
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        // A full buffer must grow even at the end of the file, because a zero-length read would
        // look like the end. With a cap of 100, a 10-byte file grows the buffer to 101; the next
        // read returns 0 and the result shrinks back to 10.
        if (done == out.size()) {
            // The file may have grown since fstat: read on, but never past the cap.
            if (out.size() > maxBytes) tooLarge();
            out.resize(std::min(maxBytes + 1, std::max<std::size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd.Get(), out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", file, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) tooLarge();
    out.resize(done);
    return out;
}

// Counts brackets outside strings and validates nothing else. With maxDepth 2, [[1]] passes and
// [[[ throws at the third bracket.
void CheckJsonDepth(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > maxDepth)
                    throw std::runtime_error("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
                break;
            case ']':
            case '}':
                // A stray closer must not wrap the unsigned depth.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
}

std::string Excerpt(std::string_view text, std::size_t max) {
    bool cut = text.size() > max;
    std::size_t end = cut ? max : text.size();
    // Do not split a UTF-8 sequence: step back over continuation bytes.
    while (cut && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string out(text.substr(0, end));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (cut) out += "\xE2\x80\xA6";
    return out;
}

UniqueTempFile CreateTempBeside(const std::filesystem::path& target) {
    // mkostemp overwrites the X's in place, so pattern afterwards holds the real name.
    std::string pattern = target.string() + ".tmp.XXXXXX";
    // mkostemp opens with O_CREAT | O_EXCL, which also refuses a dangling link at the name.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) Fail("Cannot create a temporary file for", target, errno);
    return {fd, std::filesystem::path(pattern)};
}

}  // namespace Platform
