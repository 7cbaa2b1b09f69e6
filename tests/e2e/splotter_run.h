#pragma once
// The built splotter binary run to its end through the shell, with what it printed.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace E2e {

struct Run {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// `timeoutSeconds` > 0: the run is stopped after that long (and reports exit code 124), so a hang
// fails the test instead of the suite.
inline Run Shell(const std::string& command);

inline Run Splotter(const std::string& arguments, int timeoutSeconds = 0) {
    std::string command = std::string(SPLOTTER_BINARY) + " " + arguments + " 2>&1";
    if (timeoutSeconds > 0) command = "timeout " + std::to_string(timeoutSeconds) + " " + command;
    return Shell(command);
}

// `command` run by the shell, with what it printed on stdout.
inline Run Shell(const std::string& command) {
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace E2e
