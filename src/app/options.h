#pragma once
// The command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/core.h"
#include "game/splotter.h"
#include "level/levels.h"

namespace Splotter {

struct AppOptions {
    bool headless = false;
    bool validateLevels = false;  // print the level validator's report and exit
    std::optional<long> frames;  // stop after this many frames
    std::filesystem::path dataDir;
    std::string remoteConfig;  // remote parameter document: http(s) address or file; empty: none
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame, written before exit
    int windowWidth = 0, windowHeight = 0;  // `--window WxH`; 0: fitted to the display
    std::optional<int> startLevel;  // `--level N`: play level N at once
    bool autoplay = false;          // `--autoplay`: the bot plays
    std::optional<int> levels;      // `--levels N` (with --autoplay): quit once N levels have ended
    Corvid::AppEnvironment environment;  // Release / Android unless told otherwise
    bool playtest = false;          // `--playtest [N]`: the human model plays every shipped level (or level N), headless
    std::optional<int> playtestLevel;  // N
    int runs = 200;                 // `--runs K` (with --playtest): runs per level
    unsigned seed = Orvane::Levels::RandomSeed::Default;  // `--seed`: every random draw of the game's logic
    std::optional<std::filesystem::path> record;  // `--record FILE`: the run's input, written at its end
    std::optional<Orvane::Splotter::Lab::RunRecord> replay;  // `--replay FILE`, read and checked
    bool solveLevels = false;          // `--solve-levels [N]`: prove the levels winnable, exit 1 if one is not
    std::optional<int> solveLevel;     // only level N
    std::string quality;               // `--quality NAME`: draw at this level for the run, no fallback; empty: the stored one
    std::optional<std::filesystem::path> frameDump;  // `--frame-dump FILE`: the last frame as data, for bench/floor
};

struct ParseResult {
    std::optional<AppOptions> options;  // empty: exit with `exitCode`
    int exitCode = 0;
};

ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace Splotter
