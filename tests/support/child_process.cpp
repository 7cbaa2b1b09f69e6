/*
 * Starts a program with its output and errors on one pipe and collects text, exit status and peak
 * memory until it ends or its time runs out. RunChild drives the loop: it reads, looks for the
 * awaited text, sends SIGTERM or SIGKILL when due, and stops reading when the pipe closes or the
 * limit passes. Only then does it reap the child, since the exit status and the memory figure come
 * from that call.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace Testing {
namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    int pipe[2];
    // Close-on-exec shuts both pipe ends when the child execs; the copies dup2 makes do not carry
    // the flag, so its output stays connected.
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Everything the child needs is built before the fork: the child only redirects and execs.
    std::vector<char*> arguments;
    for (auto& a : argv) arguments.push_back(const_cast<char*>(a.c_str()));
    arguments.push_back(nullptr);
    std::vector<std::string> names;
    for (auto& e : environment) names.push_back(NameOf(e));
    std::vector<char*> envp;
    // Inherited entries named in `environment` are left out here, so a replacement does not stand
    // beside the old value.
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (auto& name : names) replaced = replaced || NameOf(*e) == name;
        if (!replaced) envp.push_back(*e);
    }
    for (auto& e : environment)
        if (e.back() != '=') envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // An exec that fails ends the child with code 127; _exit keeps it from running the exit
    // handlers and flushing the buffers it copied from the parent.
    pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::dup2(pipe[1], STDERR_FILENO);
        ::execvpe(arguments[0], arguments.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    // The parent's write end is closed by now; held open, it would keep the pipe from ever
    // reporting the end of output.
    out = pipe[0];
}

ChildProcess::~ChildProcess() {
    if (!reaped) {
        ::kill(pid, SIGKILL);
        Wait();
    }
    if (out >= 0) ::close(out);
}

std::optional<std::string> ChildProcess::Read(ChildClock::time_point until) {
    // A time already past becomes 0 below, because poll takes a negative timeout as a wait without
    // end.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - ChildClock::now()).count();
    pollfd p{out, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) return std::string();
    char buffer[4096];
    ssize_t n = ::read(out, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(n));
}

std::string ChildProcess::Drain() {
    std::string text;
    while (auto chunk = Read(ChildClock::now())) {
        if (chunk->empty()) break;
        text += *chunk;
    }
    return text;
}

void ChildProcess::Signal(int signal) {
    // After reaping, the system may give the same pid to another process.
    if (!reaped) ::kill(pid, signal);
}

ChildProcess::Exit ChildProcess::Wait() {
    Exit exit;
    rusage usage{};
    while (::wait4(pid, &exit.status, 0, &usage) < 0 && errno == EINTR) {
    }
    reaped = true;
    exit.peakKb = usage.ru_maxrss;
    return exit;
}

size_t ChildRun::Count(const std::string& text) const {
    size_t n = 0;
    // Moves on by one character, so overlapping matches count: "aa" is in "aaa" twice.
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
}

ChildRun RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildRun run;
    auto started = ChildClock::now();
    ChildProcess child(argv, options.environment);
    const auto killAt = started + options.limit;
    std::optional<ChildClock::time_point> seenAt, quitAt;
    for (;;) {
        auto now = ChildClock::now();
        if (now >= killAt) {
            run.timedOut = true;
            child.Signal(SIGKILL);
            run.output += child.Drain();
            break;
        }
        if (!options.quitAfter.empty()) {
            // Searches all the output so far, so a text split over two reads is still found.
            if (!seenAt && run.Says(options.quitAfter)) seenAt = now;
            if (!quitAt && ((seenAt && now - *seenAt >= options.linger) || now - started >= options.patience)) {
                child.Signal(SIGTERM);
                quitAt = now;
            }
        }
        // Short reads while a quit is pending, so the linger is kept to the millisecond.
        auto until = options.quitAfter.empty() || quitAt ? killAt : std::min(killAt, now + std::chrono::milliseconds(5));
        auto chunk = child.Read(until);
        if (!chunk) break;
        run.output += *chunk;
    }
    auto exit = child.Wait();
    auto ended = ChildClock::now();
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(ended - started);
    if (quitAt) run.quitToExit = std::chrono::duration_cast<std::chrono::milliseconds>(ended - *quitAt);
    run.peakKb = exit.peakKb;
    // A child ended by a signal keeps -1, including one that SIGTERM ended because it had no
    // handler.
    if (WIFEXITED(exit.status) && !run.timedOut) run.exitCode = WEXITSTATUS(exit.status);
    return run;
}

ChildRun RunSplotter(const std::vector<std::string>& arguments, const ChildOptions& options) {
    std::vector<std::string> argv{SPLOTTER_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunChild(argv, options);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace Testing
