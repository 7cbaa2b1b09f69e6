#pragma once
// The one way tests run a program: fork and exec (no shell between, so arguments are passed as they
// are), output and errors read through one pipe, and every run bounded in time so a hang fails the
// test instead of the suite.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

using ChildClock = std::chrono::steady_clock;

// A started child. Destroying it kills (SIGKILL) and reaps the child if it still runs.
class ChildProcess {
public:
    // `argv[0]` is looked up on PATH when it names no folder. `environment`: "NAME=value" entries that
    // replace the inherited ones of the same name ("NAME=" alone removes one).
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // What the child printed, once some arrives or `until` passes ("" then); none once the output is
    // closed (the child ended).
    std::optional<std::string> Read(ChildClock::time_point until);
    // Everything still in the pipe, without waiting for more.
    std::string Drain();
    void Signal(int signal);

    struct Exit {
        int status = 0;    // as waitpid reports it
        long peakKb = 0;   // peak resident size
    };
    Exit Wait();  // reaps the child; waits for it to end

private:
    pid_t pid = -1;
    int out = -1;
    bool reaped = false;
};

struct ChildRun {
    int exitCode = -1;   // -1: killed or did not exit normally
    bool timedOut = false;
    std::string output;  // stdout and stderr
    std::chrono::milliseconds took{};        // start to exit
    std::chrono::milliseconds quitToExit{};  // SIGTERM to exit, when asked to quit
    long peakKb = 0;

    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
    size_t Count(const std::string& text) const;
};

struct ChildOptions {
    std::vector<std::string> environment;     // as for ChildProcess
    std::chrono::milliseconds limit{60000};  // killed (SIGKILL) after this long: timedOut
    // Asked to quit (SIGTERM) `linger` after its output says `quitAfter`, or after `patience`;
    // empty: never asked.
    std::string quitAfter;
    std::chrono::milliseconds linger{0};
    std::chrono::milliseconds patience{20000};
};

// Runs `argv` to its end (or its limit).
ChildRun RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// The splotter binary with `arguments`.
ChildRun RunSplotter(const std::vector<std::string>& arguments, const ChildOptions& options = {});
// A command line's words, split at spaces (no quoting: the paths tests make have no spaces).
std::vector<std::string> Words(const std::string& line);

}  // namespace Testing
