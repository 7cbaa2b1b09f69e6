// Paths on the command line that the program cannot use: it says so in one line and exits 2 before
// anything runs, writing nothing and creating nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "splotter_run.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

struct BadPath {
    const char* what;
    std::string arguments;  // "{dir}" is the test's folder
    const char* said;       // in the one line
};

const BadPath BadPaths[] = {
    {"a data folder that is a file", "--data-dir {dir}/file", "is not a folder"},
    {"a data folder under a file", "--data-dir {dir}/file/data", "cannot be made a folder"},
    {"a screenshot in a folder that does not exist", "--data-dir {dir}/data --screenshot {dir}/missing/shot.png",
     "does not exist"},
    {"a screenshot at a folder's name", "--data-dir {dir}/data --screenshot {dir}/folder", "is a folder"},
};

std::string Expand(std::string text, const fs::path& dir) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
    return text;
}

TEST(CommandLinePaths, AnUnusablePathIsOneLineAndExitTwo) {
    for (auto& c : BadPaths) {
        SCOPED_TRACE(c.what);
        Testing::TempDir dir;
        std::ofstream(dir.Path() / "file") << "the user's own file";
        fs::create_directory(dir.Path() / "folder");
        auto run = E2e::Splotter("--headless --frames 5 " + Expand(c.arguments, dir.Path()), 60);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        // Nothing ran: no data folder was made, the file is untouched, no screenshot folder appeared.
        EXPECT_FALSE(fs::exists(dir.Path() / "data")) << run.output;
        EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
        std::ifstream file(dir.Path() / "file");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the user's own file");
    }
}

// The same options with usable paths run: the checks refuse only what cannot work.
TEST(CommandLinePaths, AFolderThatIsMissingIsMadeAndAScreenshotInAnExistingFolderIsAllowed) {
    Testing::TempDir dir;
    auto run = E2e::Splotter("--headless --frames 5 --data-dir " + (dir.Path() / "new" / "data").string(), 60);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_directory(dir.Path() / "new" / "data"));
    // Headless there is no frame to take: the run says so and exits 1, not 2.
    auto shot = E2e::Splotter("--headless --frames 5 --data-dir " + (dir.Path() / "data").string() + " --screenshot " +
                                  (dir.Path() / "shot.png").string(),
                              60);
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
}

}  // namespace
