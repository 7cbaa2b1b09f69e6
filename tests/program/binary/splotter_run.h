#pragma once
// The built splotter binary run to its end, with what it printed: the harness's child runner under a
// command-line spelling of the arguments.

#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace E2e {

using Run = Testing::ChildRun;

// `arguments`: split at spaces, with no quoting (paths in tests have no spaces). `timeoutSeconds` > 0:
// the run is killed after that long (timedOut, exit code -1), else after five minutes.
inline Run Splotter(const std::string& arguments, int timeoutSeconds = 0) {
    std::vector<std::string> words;
    std::istringstream in(arguments);
    for (std::string word; in >> word;) words.push_back(word);
    return Testing::RunSplotter(words, {.limit = std::chrono::seconds(timeoutSeconds > 0 ? timeoutSeconds : 300)});
}

}  // namespace E2e
