/*
 * Runs work in a forked child joined to the parent by a pipe: the child writes one string and
 * exits, while the parent keeps the pid and the read end. Finish() drains the pipe, then reaps the
 * child; the destructor calls it too, so a copy nobody collected is still waited for. A pid of -1
 * marks an object already collected or moved from.
 */
#include "game/lab/forks.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace Orvane::Splotter::Lab {
namespace {

void WriteAll(int fd, const std::string& text) {
    // write() may take only part of a long report, so the loop goes on from what is done.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

}  // namespace

CopyInFlight::CopyInFlight(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe for a copy of the game");
    std::fflush(nullptr);  // nothing buffered is printed twice
    pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error("the game could not be copied (fork failed)");
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        try {
            report = work();
        } catch (const std::exception& e) {
            // The exception must not unwind into the child's copy of the caller's stack; it
            // travels as text whose leading '!' the solver tests for.
            report = std::string("! ") + e.what();
        }
        WriteAll(fds[1], report);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    readEnd = fds[0];
}

CopyInFlight::CopyInFlight(CopyInFlight&& other) noexcept : pid(other.pid), readEnd(other.readEnd) {
    other.pid = -1;
    other.readEnd = -1;
}

CopyInFlight::~CopyInFlight() { Finish(); }

std::optional<std::string> CopyInFlight::Finish() {
    if (pid < 0) return std::nullopt;
    std::string report;
    char buffer[4096];
    // Read to the end before waitpid: a child whose report overfills the pipe blocks in write and
    // would never exit.
    for (;;) {
        ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, size_t(n));
    }
    ::close(readEnd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    readEnd = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return report;
}

size_t CopyInFlight::FirstDone(const std::vector<const CopyInFlight*>& copies) {
    if (copies.empty()) throw std::logic_error("no copy to wait for");
    std::vector<pollfd> pipes;
    for (const auto* copy : copies) pipes.push_back({copy->readEnd, POLLIN, 0});
    for (;;) {
        // A copy writes its report only when its work is done, so the first readable pipe (or the
        // hang-up of one that died) is the first copy done.
        if (::poll(pipes.data(), pipes.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("waiting for the copies of the game failed");
        }
        // When several are done at once, the lowest index wins.
        for (size_t i = 0; i < pipes.size(); ++i)
            if (pipes[i].revents != 0) return i;
    }
}

std::optional<std::string> InCopy(const std::function<std::string()>& work) { return CopyInFlight(work).Finish(); }

}  // namespace Orvane::Splotter::Lab
