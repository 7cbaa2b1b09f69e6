// The analytics a headless bot run leaves in the data folder: per level a start and an end in the
// maker's events and the publisher's, in Firebase's journal and (the publisher's only) AppMetrica's,
// agreeing with the run's own summary; and the frame-time statistics once per 1200 frames.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "splotter_run.h"
#include "support/harness.h"

namespace AutoplayAnalyticsTest {

using Lines = std::vector<std::string>;
using Json = nlohmann::ordered_json;  // parameter order as recorded

struct Ended {
    int number;
    bool won;
};

std::vector<Ended> SummaryLevels(const std::string& output, long& frames) {
    std::vector<Ended> levels;
    static const std::regex level(R"(^Level (\d+): (won|lost), )");
    static const std::regex over(R"(^Run over: (\d+) frames)");
    std::istringstream lines(output);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, level)) levels.push_back({std::stoi(m[1]), m[2] == "won"});
        if (std::regex_search(line, m, over)) frames = std::stol(m[1]);
    }
    return levels;
}

std::vector<Json> Journal(const std::filesystem::path& file, const Lines& names) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto event = Json::parse(line);
        if (std::find(names.begin(), names.end(), event["name"]) != names.end()) out.push_back(event);
    }
    return out;
}

// "name key=value ..." for the keys the event has.
std::string Brief(const Json& event, const Lines& keys) {
    std::string out = event["name"];
    for (auto& key : keys)
        if (event["parameters"].contains(key)) out += " " + key + "=" + event["parameters"][key].dump();
    return out;
}

TEST(AutoplayAnalytics, TenLevelsLeaveTheirStartsEndsAndFrameTimesInTheJournals) {
    Testing::TempDir data;
    auto run = E2e::Splotter("--headless --autoplay --levels 10 --data-dir " + data.Path().string(), 300);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    long frames = 0;
    const auto levels = SummaryLevels(run.output, frames);
    ASSERT_EQ(levels.size(), 10u) << run.output;

    // What each journal must hold, built from the summary: the home-route start is not counted in
    // "level_count", every later start is.
    Lines maker, publisher;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto n = std::to_string(levels[i].number);
        const auto count = std::to_string(i);
        maker.push_back("LevelStarted level=" + n);
        maker.push_back(std::string("LevelEnded level=") + n + " result=" + (levels[i].won ? "\"win\"" : "\"loose\""));
        publisher.push_back("level_start level_number=" + n + " level_count=" + count + " result=");
        publisher.push_back("level_finish level_number=" + n + " level_count=" + count + " result=" +
                            (levels[i].won ? "\"win\" progress=100" : "\"fail\" progress=0"));
    }
    for (auto& line : publisher)
        if (line.ends_with(" result=")) line.resize(line.size() - 8);

    const Lines keys = {"level", "level_number", "level_count", "result", "progress"};
    auto briefs = [&](const std::vector<Json>& events) {
        Lines out;
        for (auto& e : events) out.push_back(Brief(e, keys));
        return out;
    };
    const auto firebase = data.Path() / "analytics_firebase.jsonl";
    const auto appMetrica = data.Path() / "analytics_appmetrica.jsonl";
    EXPECT_EQ(briefs(Journal(firebase, {"LevelStarted", "LevelEnded"})), maker);
    EXPECT_EQ(briefs(Journal(firebase, {"level_start", "level_finish"})), publisher);
    EXPECT_EQ(briefs(Journal(appMetrica, {"level_start", "level_finish"})), publisher);
    EXPECT_TRUE(Journal(appMetrica, {"LevelStarted", "LevelEnded", "FPS"}).empty());

    // Play time is the level's own, inside the time since start-up, which only grows.
    double lastTotal = 0.0;
    for (auto& ended : Journal(firebase, {"LevelEnded"})) {
        const double play = ended["parameters"]["playTime"], total = ended["parameters"]["totalTime"];
        EXPECT_GT(play, 0.0);
        EXPECT_LT(play, total);
        EXPECT_GT(total, lastTotal);
        lastTotal = total;
    }

    // Counting starts with the game scene, a few frames into the run; headless frames are the fixed step.
    const auto fps = Journal(firebase, {"FPS"});
    EXPECT_GE(long(fps.size()), frames / 1200 - 1);
    EXPECT_LE(long(fps.size()), frames / 1200);
    ASSERT_FALSE(fps.empty());
    for (auto& event : fps) {
        Lines names;
        for (auto& [name, value] : event["parameters"].items()) {
            names.push_back(name);
            EXPECT_NEAR(value.get<double>(), 1000.0 / 60.0, 1e-3) << name;
        }
        EXPECT_EQ(names, (Lines{"avgFrameLength", "maxFrameLenght", "medFrameLenght", "percentile_80", "percentile_95"}));
    }
}

}  // namespace AutoplayAnalyticsTest
