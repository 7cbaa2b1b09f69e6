#pragma once
// An outside program started with an argument list (never through a shell: each argument reaches the
// program as it is), whose exit AsyncTools::Exited awaits without blocking the main thread.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

class ProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ExternalProcess {
public:
    // arguments[0] is the program: a path, or a name looked up on PATH. Throws ProcessError
    // ("Cannot start {0}: {1}") when it cannot be started, a missing program included.
    static ExternalProcess Start(std::vector<std::string> arguments);

    int Id() const;
    // The exit code once it has exited (128 + the signal number when a signal ended it); checking
    // never blocks.
    std::optional<int> ExitCode() const;
    bool HasExited() const { return ExitCode().has_value(); }

private:
    struct State;
    explicit ExternalProcess(std::shared_ptr<State> state) : state(std::move(state)) {}
    std::shared_ptr<State> state;  // shared by the copies, so any of them can be awaited
};

}  // namespace Platform
