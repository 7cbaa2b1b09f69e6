/*
 * Starts a child program and learns its exit code by polling, without ever blocking on it. Copies
 * of a process handle share one state, so a code collected through one copy is seen by the others.
 */
#include "platform/async/external_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fmt/format.h>

#include "platform/async/async_tools.h"
#include "platform/async/next_frame_helper.h"

extern "C" char** environ;  // C linkage, as <unistd.h> declares it where it does

namespace Platform {

struct ExternalProcess::State {
    pid_t id = -1;
    mutable std::optional<int> exitCode;  // main thread

    ~State() {
        // Reaps a child that ended unobserved; one still running is left to run.
        if (!exitCode) waitpid(id, nullptr, WNOHANG);
    }
};

ExternalProcess ExternalProcess::Start(std::vector<std::string> arguments) {
    if (arguments.empty() || arguments.front().empty()) throw ProcessError("Cannot start a process without a program");
    std::vector<char*> argv;
    // These pointers reach into `arguments`, which must stay unchanged until the spawn returns;
    // the list has to end with a null pointer.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    auto state = std::make_shared<State>();
    // The error number is the return value, not errno.
    int error = posix_spawnp(&state->id, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) throw ProcessError(fmt::format("Cannot start {0}: {1}", arguments.front(), std::strerror(error)));
    return ExternalProcess(std::move(state));
}

int ExternalProcess::Id() const { return state->id; }

std::optional<int> ExternalProcess::ExitCode() const {
    // The system gives out a child's status once. After that the id no longer names this child, so
    // the stored code must answer first.
    if (state->exitCode) return state->exitCode;
    int status = 0;
    if (waitpid(state->id, &status, WNOHANG) != state->id) return std::nullopt;
    // A child ended by signal 9 reports 137, as in a shell.
    if (WIFEXITED(status)) state->exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) state->exitCode = 128 + WTERMSIG(status);
    return state->exitCode;
}

namespace {

void CheckExit(ExternalProcess process, CompletionSource<int> done) {
    if (auto code = process.ExitCode()) {
        done.TrySetResult(*code);
        return;
    }
    // The captured copy keeps the shared state alive until the exit is seen.
    NextFrameHelper::Enqueue([process, done] { CheckExit(process, done); });
}

}  // namespace

Task<int> AsyncTools::Exited(const ExternalProcess& process) {
    CompletionSource<int> done;
    if (auto code = process.ExitCode()) done.TrySetResult(*code);
    else NextFrameHelper::Enqueue([process, done] { CheckExit(process, done); });
    return done.Task();
}

}  // namespace Platform
