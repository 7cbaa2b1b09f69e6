#pragma once
// The built splotter binary run to its end, with what it printed: the harness's child runner under a
// command-line spelling of the arguments.

#include <string>
#include <vector>

#include "support/child_process.h"

namespace E2e {

using Run = Testing::ChildRun;

// `arguments`: split at spaces. `timeoutSeconds` > 0: the run is killed after that long (timedOut,
// exit code -1), else after five minutes.
inline Run Splotter(const std::string& arguments, int timeoutSeconds = 0) {
    return Testing::RunSplotter(Testing::Words(arguments),
                                {.limit = std::chrono::seconds(timeoutSeconds > 0 ? timeoutSeconds : 300)});
}

}  // namespace E2e
