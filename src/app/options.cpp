/*
 * Turns the command line into an AppOptions, or into an exit code when there is nothing to run.
 * ParseCommandLine binds the options to fields or to local variables, lets the parser fill them,
 * then copies into the optional fields only what the user gave. A replay file is read next, since
 * it replaces the seed, build, platform and level, and PathProblem checks the folders before the
 * build and platform names become enum values. Help ends with code 0, a refused command line with
 * code 2.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace Splotter {
namespace {

// A data folder that is a file, or cannot be made, and a screenshot with no folder to go in are
// refused before anything runs: no write is tried through a name the user did not mean.
std::optional<std::string> PathProblem(const AppOptions& options) {
    namespace fs = std::filesystem;
    // The overloads that take an error code do not throw, so a path that cannot be examined simply
    // fails the is_directory test and is reported as text.
    std::error_code ec;
    if (options.screenshot) {
        // A bare name such as out.png has an empty parent path, meaning the current folder, so the
        // folder test is skipped for it. For shots/out.png the folder shots must already exist;
        // unlike the data folder it is not created here.
        auto folder = options.screenshot->parent_path();
        if (fs::is_directory(*options.screenshot, ec)) return "--screenshot " + options.screenshot->string() + " is a folder";
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "--screenshot " + options.screenshot->string() + ": the folder " + folder.string() + " does not exist";
    }
    const auto& data = options.dataDir;
    if (fs::exists(data, ec) && !fs::is_directory(data, ec)) return "--data-dir " + data.string() + " is not a folder";
    // The comma runs create_directories first and then tests again. The second test decides,
    // because create_directories also returns false when it had nothing to create.
    if (!fs::is_directory(data, ec) && (fs::create_directories(data, ec), !fs::is_directory(data, ec)))
        return "--data-dir " + data.string() + " cannot be made a folder" + (ec ? ": " + ec.message() : "");
    // No value means no problem was found, and by then the data folder exists.
    return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"splotter - turn the target, fire the balls, paint every sector"};
    AppOptions options;
    // These locals stand in for fields that are optional or of another type. The parser writes
    // into them by reference, so they must live until parse has returned.
    long frames = 0;
    std::string dataDir;
    std::string build = "release";
    std::string platform = "android";

    cli.add_flag("--headless", options.headless, "Run without window, GL or audio, on a fixed time step");
    cli.add_flag("--validate-levels", options.validateLevels,
                 "Check the shipped level configs and area templates, print the report, exit 1 on an error");
    // An empty string accepts the value, any other string is the error message. With 12x the
    // conversion stops after 2 of 3 characters, so the value is reset to 0 and refused; text that
    // is no number, or is too large, throws and leaves the 0 in place.
    const CLI::Validator positive(
        [](std::string& text) {
            long value = 0;
            try {
                size_t used = 0;
                value = std::stol(text, &used);
                if (used != text.size()) value = 0;
            } catch (const std::exception&) {
            }
            return value > 0 ? std::string() : "expected a whole number above 0, got '" + text + "'";
        },
        "N>0");
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")->check(positive);
    cli.add_option("--data-dir", dataDir, "Folder for the save, the cache and preferences");
    cli.add_option("--remote-config", options.remoteConfig,
                   "Remote config parameters: an http(s) address or a file of {\"parameters\": {...}}")
        ->type_name("URL|FILE");
    int startLevel = 0;
    auto* levelOption = cli.add_option("--level", startLevel, "Play level N at once (past the authored levels the order loops)")
                            ->check(positive);
    cli.add_flag("--autoplay", options.autoplay, "A bot plays: it taps when the front ball will clear the sector at the bottom");
    int levels = 0;
    // Without --autoplay next to it, this option is a parse error, so levels is never set for a
    // run the bot does not play.
    auto* levelsOption = cli.add_option("--levels", levels, "With --autoplay: quit once N levels have ended (won or lost)")
                             ->check(positive)
                             ->needs("--autoplay");
    cli.add_option("--quality", options.quality, "Draw at this quality level for the run (not stored), with no automatic fallback")
        ->check(CLI::IsMember({"High", "Medium", "Low"}));
    std::vector<int> playtestLevel;
    // A vector with zero or one expected value lets the option stand bare, meaning every shipped
    // level, or carry one level number.
    auto* playtestOption = cli.add_option("--playtest", playtestLevel,
                                          "Headless: a model of a person plays each shipped level (or level N) --runs times; "
                                          "prints the share won per level, exit 1 when a level is under its bound")
                               ->expected(0, 1)
                               ->type_name("[N]")
                               ->check(positive);
    cli.add_option("--runs", options.runs, "With --playtest: runs per level (default 200)")->check(positive)->needs(playtestOption);
    std::string screenshot;
    auto* screenshotOption = cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to PATH before exit");
    std::string frameDump;
    auto* frameDumpOption = cli.add_option("--frame-dump", frameDump,
                                           "Write the last frame's camera, meshes, draws and UI to FILE (JSON) and print its counts")
                                ->type_name("FILE");
    // The option's handle is kept so that a replay can tell a seed the user typed from the default
    // one.
    auto* seedOption = cli.add_option("--seed", options.seed, "Seed of every random draw the game's logic makes (default " +
                                                               std::to_string(Orvane::Levels::RandomSeed::Default) + ")")
                           ->type_name("S");
    std::string record, replay;
    auto* recordOption = cli.add_option("--record", record, "Write the seed, the options and every pointer event to FILE at the end")
                             ->type_name("FILE");
    auto* replayOption = cli.add_option("--replay", replay, "Play the events of a --record FILE again at their frames; live input is ignored")
                             ->type_name("FILE")
                             ->excludes("--autoplay");
    std::vector<int> solve;
    auto* solveOption = cli.add_option("--solve-levels", solve, "Prove every authored level (or only level N) winnable; exit 1 if one is not")
                            ->expected(0, 1)
                            ->type_name("[N]")
                            ->check(positive)
                            ->excludes("--autoplay", "--replay", "--record");
    std::string window;
    auto* windowOption = cli.add_option("--window", window, "Window size in points, e.g. 1080x2400 (any aspect: the game fills it)")
                             ->type_name("WxH")
                             ->check(CLI::Validator(
                                 [](std::string& text) {
                                     // The fourth conversion catches trailing text: 1080x2400
                                     // converts three items and passes, while 1080x2400px converts
                                     // four and is refused.
                                     int w = 0, h = 0;
                                     char x = 0, rest = 0;
                                     bool ok = std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w > 0 && h > 0;
                                     return ok ? std::string() : "expected WxH with both above 0, got '" + text + "'";
                                 },
                                 "WxH"));
    cli.add_option("--build", build, "Build type: debug or release")->check(CLI::IsMember({"debug", "release"}));
    cli.add_option("--platform", platform, "Platform: editor, android or ios")
        ->check(CLI::IsMember({"editor", "android", "ios"}));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first, or asking for help
        // would end as an error with code 2.
        std::fputs(cli.help().c_str(), stdout);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "splotter: %s (see --help)\n", e.what());
        return {std::nullopt, 2};
    }

    // An option tests true when it was given on the command line; otherwise the optional field
    // stays empty.
    if (*framesOption) options.frames = frames;
    if (*levelOption) options.startLevel = startLevel;
    if (*levelsOption) options.levels = levels;
    if (*playtestOption) {
        // A playtest implies headless, whether or not --headless was given.
        options.playtest = options.headless = true;
        // Given bare, the option holds no value of its own (the parser may still put a default 0 there).
        if (!playtestOption->results().empty() && !playtestOption->results().front().empty() && !playtestLevel.empty())
            options.playtestLevel = playtestLevel.front();
    }
    if (*solveOption) {
        options.solveLevels = true;
        if (!solve.empty() && solve.front() > 0) options.solveLevel = solve.front();  // a bare flag leaves a 0
    }
    if (*recordOption) options.record = std::filesystem::path(record);
    if (*replayOption) {
        // The file decides what decided the recorded run: its seed, build, platform and level.
        try {
            auto run = Orvane::Splotter::Lab::ReadRunRecord(replay);
            // A --seed equal to the recorded one is accepted. A different one is thrown as a bad
            // record, so it shares the message and exit code of an unreadable file.
            if (*seedOption && options.seed != run.seed) throw Orvane::Splotter::Lab::BadRunRecord("its seed differs from --seed");
            options.seed = run.seed;
            // The recorded names replace those from --build and --platform, so this must come
            // before both are turned into enum values below.
            build = run.build;
            platform = run.platform;
            options.startLevel = run.level;
            // Moved last, after the fields needed above have been copied out.
            options.replay = std::move(run);
        } catch (const Orvane::Splotter::Lab::BadRunRecord& e) {
            std::fprintf(stderr, "splotter: --replay %s: %s\n", replay.c_str(), e.what());
            return {std::nullopt, 2};
        }
    }
    if (*screenshotOption) options.screenshot = std::filesystem::path(screenshot);
    if (*frameDumpOption) options.frameDump = std::filesystem::path(frameDump);
    // The validator has already proved the form, so the result of this second scan is not checked.
    // Without the option both sizes stay 0.
    if (*windowOption) std::sscanf(window.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
    options.dataDir = dataDir.empty() ? Platform::Application::DefaultDataPath() : std::filesystem::path(dataDir);
    // Needs dataDir to be set already, and may create that folder.
    if (auto problem = PathProblem(options)) {
        std::fprintf(stderr, "splotter: %s\n", problem->c_str());
        return {std::nullopt, 2};
    }
    options.environment.build = build == "debug" ? Corvid::BuildType::Debug : Corvid::BuildType::Release;
    static const std::map<std::string, Corvid::PlatformType> platforms = {
        {"editor", Corvid::PlatformType::Editor}, {"android", Corvid::PlatformType::Android}, {"ios", Corvid::PlatformType::IOS}};
    options.environment.platform = platforms.at(platform);
    return {options, 0};
}

}  // namespace Splotter
