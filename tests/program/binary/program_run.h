#pragma once
// The splotter binary as a child with a time limit (the harness's runner), with its output, exit
// code and peak memory.

#include <chrono>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace SaveTests {

using ProgramRun = Testing::ChildRun;

// `environment`: "NAME=value" entries set in the child's environment.
inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                             std::chrono::seconds limit = std::chrono::seconds(60)) {
    return Testing::RunSplotter(arguments, {.environment = environment, .limit = limit});
}

}  // namespace SaveTests
