#pragma once
// Runs the splotter binary as a child with a time limit, collecting its output, exit code, wall time
// and peak memory.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace SaveTests {

struct ProgramRun {
    int exitCode = -1;   // -1: killed or did not exit normally
    bool timedOut = false;
    std::string output;  // stdout and stderr
    double seconds = 0;
    long peakKb = 0;     // peak resident size

    bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
        return n;
    }
};

// `environment`: "NAME=value" entries added to the child's environment.
inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                             std::chrono::seconds limit = std::chrono::seconds(60)) {
    ProgramRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    // Everything the child needs is built before the fork: the child only redirects and execs.
    std::vector<char*> argv{const_cast<char*>(SPLOTTER_BINARY)};
    for (auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    auto started = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::execve(SPLOTTER_BINARY, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    auto deadline = started + limit;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakKb = usage.ru_maxrss;
    if (WIFEXITED(status) && !run.timedOut) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace SaveTests
