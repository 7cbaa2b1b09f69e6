// The program itself reads "save.dat" at start-up and hands the record to its saved component.

#include <gtest/gtest.h>

#include <cstdio>

#include "saves/shipped_save.h"
#include "support/child_process.h"
#include "support/harness.h"

namespace {

using namespace SaveTests;

// Plants a save at level 3 in a fresh folder and runs the built program on it for 60 frames. Level
// 3 matters because a new game starts at level 1, so a save that was skipped would show in the
// log.
TEST(HeadlessRun, ReadsTheSaveAtStartUp) {
    if (!std::filesystem::exists(SPLOTTER_BINARY)) GTEST_SKIP() << "the program is not built";
    Testing::TempDir data;
    PutShippedSave(data.Path(), 3);

    auto run = Testing::RunSplotter({"--headless", "--frames", "60", "--data-dir", data.Path().string()});
    const auto& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("Save read from save.dat"), std::string::npos) << output;
    EXPECT_EQ(output.find("Error while processing save"), std::string::npos) << output;
    // The space after the 3 keeps a level such as 30 from matching.
    EXPECT_NE(output.find("Loading level 3 "), std::string::npos) << output;
}

}  // namespace
