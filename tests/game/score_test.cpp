// The run score: points per resolved hit, banked into the best score when a level is lost, both
// kept in the real save across launches; and the labels that show it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/completion/completion.h"
#include "game/signals.h"
#include "level/levels.h"
#include "platform/canvas.h"
#include "saves/saves.h"
#include "saves/saves_installer.h"
#include "saves/save_commands.h"
#include "saves/save_worker.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;
using Orvane::Levels::LevelFailing;
using Orvane::Levels::LevelStarted;

// Points for every result but Divide, which scores nothing.
std::shared_ptr<SplotterConfig> Points() {
    auto config = std::make_shared<SplotterConfig>();
    config->ScoreConfig.ScorePerHit = {{HitResult::Destroy, 3}, {HitResult::Mix, 2}, {HitResult::Push, 1}, {HitResult::Fail, 2}};
    return config;
}

// The saves module with the score component, the game's signals and the failing row of the flow.
Corvid::AutoInstalledModules ScoreModules() {
    return Corvid::AutoInstalledModules()
        .Add<Corvid::CoreInstaller>()
        .Add<Corvid::Saves::SavesInstaller>()
        .Add([] {
            auto module = std::make_unique<Testing::FakeModule>();
            module->name = "Test.Score";
            module->install = [](Corvid::AppContainer& c) {
                auto& bus = c.Resolve<Platform::SignalBus>();
                Orvane::Levels::DeclareLevelSignals(bus);
                bus.DeclareSignal<HitProcessed>();
                bus.DeclareSignal<BonusBallSpent>();
                c.Bind<SplotterConfig>().FromInstance(Points());
                c.Bind<IScoreProvider, ScoreProvider>().AsSingle().NonLazy();
                c.BindSignalToCommand<Corvid::StartApp>()
                    .To<Corvid::Saves::StartProcessingSavesCommand>()
                    .To<Corvid::Saves::WaitAndApplySaveCommand>()
                    .To<Corvid::Saves::TryUnblockSavesCommand>();
                c.BindSignalToCommand<LevelFailing>().To<ResetScoreCommand>();
            };
            return module;
        });
}

// One launch: the saves module reads "save.dat" (the bytes given, if any) and loads the score.
class ScoreApp {
public:
    explicit ScoreApp(const std::string& saveFile = "") : app(ScoreModules()) {
        if (!saveFile.empty()) std::ofstream(SaveFile(), std::ios::binary) << saveFile;
        app.Bus().Fire(Corvid::StartApp{});
        Frame();
    }
    IScoreProvider& Score() { return app.Container().Resolve<IScoreProvider>(); }
    void Hit(HitResult result) { app.Bus().Fire(HitProcessed{result}); }
    void Fail() { app.Bus().FireWithInterfaces(LevelFailing{}); }
    // Ends the frame (a scheduled save is packed and written) and runs what the writer posted back.
    void Frame() {
        app.Step();
        app.Container().Resolve<Corvid::Saves::SaveWorker>().WaitIdle();
        app.Step();
    }
    std::filesystem::path SaveFile() { return app.Test().DataPath() / "save.dat"; }
    std::string SavedBytes() {
        std::ifstream in(SaveFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Testing::TestApp app;
};

TEST(Score, TwoDigitsAtLeast) {
    const std::vector<std::pair<int, std::string>> cases = {{0, "00"}, {5, "05"}, {7, "07"}, {42, "42"}, {123, "123"}, {-5, "-05"}};
    for (const auto& [score, shown] : cases) EXPECT_EQ(FormatScore(score), shown) << score;
}

TEST(Score, EveryHitAddsItsPointsAndAMissingResultScoresNothing) {
    ScoreApp s;
    std::vector<int> changes;
    auto watch = s.Score().OnScoreChanged().Subscribe([&](int score) { changes.push_back(score); });
    s.app.Bus().Fire(LevelStarted{});
    for (auto result : {HitResult::Destroy, HitResult::Divide, HitResult::Mix, HitResult::Push}) s.Hit(result);
    EXPECT_EQ(s.Score().LevelScore(), 6);
    EXPECT_EQ(s.Score().CurrentScore(), 6);
    EXPECT_EQ(changes, (std::vector<int>{3, 3, 5, 6})) << "raised after every hit, a pointless one too";

    s.app.Bus().Fire(LevelStarted{});  // a won level goes on to the next
    EXPECT_EQ(s.Score().LevelScore(), 0);
    EXPECT_EQ(s.Score().CurrentScore(), 6) << "the run survives a won level";
    s.Hit(HitResult::Destroy);
    EXPECT_EQ(s.Score().LevelScore(), 3);
    EXPECT_EQ(s.Score().CurrentScore(), 9);
    EXPECT_EQ(s.Score().BestScore(), 9) << "a run above the banked best is the best";
}

// A miss fires the failing signal before its HitProcessed(Fail): the run is banked first, and the
// miss's own points open the next run.
TEST(Score, AMissBanksTheRunBeforeItsOwnPointsCount) {
    ScoreApp s;
    s.Hit(HitResult::Destroy);
    s.Hit(HitResult::Mix);
    s.Fail();
    s.Hit(HitResult::Fail);
    EXPECT_EQ(s.Score().CurrentScore(), 2);
    EXPECT_EQ(s.Score().BestScore(), 5);
}

TEST(Score, LosingBanksTheBestRunAndBothNumbersComeBackAtTheNextLaunch) {
    std::string file;
    {
        ScoreApp first;
        for (int i = 0; i < 4; ++i) first.Hit(HitResult::Destroy);  // 12
        first.Fail();
        EXPECT_EQ(first.Score().BestScore(), 12);
        EXPECT_EQ(first.Score().CurrentScore(), 0);
        first.Hit(HitResult::Push);
        first.Fail();  // a lower run does not displace the best
        EXPECT_EQ(first.Score().BestScore(), 12);
        first.Frame();
        file = first.SavedBytes();
        ASSERT_FALSE(file.empty()) << "banking asked for a save";
        first.Hit(HitResult::Mix);  // a run in progress: kept by the next save of anything, not by itself
        first.Frame();
        EXPECT_EQ(first.SavedBytes(), file) << "a hit asks for no save";
        first.app.Container().Resolve<Corvid::Saves::ISaveScheduler>().ScheduleSave();  // as a won level's number does
        first.Frame();
        file = first.SavedBytes();
    }
    ScoreApp second(file);
    EXPECT_EQ(second.Score().BestScore(), 12);
    EXPECT_EQ(second.Score().CurrentScore(), 2) << "the run goes on after a restart";
    for (int i = 0; i < 5; ++i) second.Hit(HitResult::Destroy);  // 17
    EXPECT_EQ(second.Score().BestScore(), 17);
    second.Fail();
    second.Frame();
    ScoreApp third(second.SavedBytes());
    EXPECT_EQ(third.Score().BestScore(), 17);
    EXPECT_EQ(third.Score().CurrentScore(), 0);
}

// The labels as they stand on a canvas: the in-level one follows the run and hides on a loss; the
// result ones fill their authored format once.
TEST(Score, LabelsShowTheScore) {
    ScoreApp s;
    s.Hit(HitResult::Push);
    auto& scene = s.app.Engine().Scenes().Persistent();
    auto text = [&](const char* name, const char* authored) -> Platform::Text& {
        auto& t = scene.CreateObject(name).AddComponent<Platform::Text>();
        t.text = authored;
        return t;
    };
    auto& inLevel = text("Score", "");
    auto& label = inLevel.Owner().AddComponent<ScoreLabel>();
    label.label = &inLevel;
    label.InjectFrom(s.app.Container());
    auto& bestText = text("Best", "Best: {0}");
    auto& best = bestText.Owner().AddComponent<BestScoreLabel>();
    best.label = &bestText;
    best.InjectFrom(s.app.Container());
    auto& runText = text("Run", "<b>{0}</b> points");
    auto& run = runText.Owner().AddComponent<CurrentScoreLabel>();
    run.label = &runText;
    run.InjectFrom(s.app.Container());
    s.app.Step();
    EXPECT_EQ(inLevel.text, "01");
    EXPECT_EQ(bestText.text, "Best: 1");
    EXPECT_EQ(runText.text, "<b>1</b> points");

    for (int i = 0; i < 4; ++i) s.Hit(HitResult::Destroy);
    EXPECT_EQ(inLevel.text, "13");
    EXPECT_EQ(bestText.text, "Best: 1") << "filled once";
    EXPECT_EQ(runText.text, "<b>1</b> points") << "filled once";
    s.Fail();
    EXPECT_FALSE(inLevel.Owner().ActiveSelf()) << "hidden when the level is lost";
}

// After a banked run the best and the current score differ, and each result label shows its own.
TEST(Score, ResultLabelsTellTheBestFromTheRun) {
    ScoreApp s;
    for (int i = 0; i < 2; ++i) s.Hit(HitResult::Destroy);
    s.Fail();
    s.Hit(HitResult::Push);
    const int best = s.Score().BestScore(), run = s.Score().CurrentScore();
    ASSERT_GT(best, run);
    auto& scene = s.app.Engine().Scenes().Persistent();
    auto& bestText = scene.CreateObject("Best").AddComponent<Platform::Text>();
    bestText.text = "Best: {0}";
    auto& bestLabel = bestText.Owner().AddComponent<BestScoreLabel>();
    bestLabel.label = &bestText;
    bestLabel.InjectFrom(s.app.Container());
    auto& runText = scene.CreateObject("Run").AddComponent<Platform::Text>();
    runText.text = "{0} points";
    auto& runLabel = runText.Owner().AddComponent<CurrentScoreLabel>();
    runLabel.label = &runText;
    runLabel.InjectFrom(s.app.Container());
    s.app.Step();
    EXPECT_EQ(bestText.text, "Best: " + std::to_string(best));
    EXPECT_EQ(runText.text, std::to_string(run) + " points");
}

}  // namespace

namespace {

// The shipped points: a mix or a division never pays more than a clear, and the ball bonus is the
// config's, refused out of its bounds, and optional in the JSON.
TEST(Score, TheShippedTableNeverPaysMoreForAMixOrADivisionThanForAClear) {
    Testing::TestEngine test;
    auto text = test.Engine().GetResources().LoadText("Configs/score");
    ASSERT_TRUE(text.has_value());
    ScoreConfig shipped;
    nlohmann::json::parse(*text).get_to(shipped);
    const auto& table = shipped.ScorePerHit;
    ASSERT_TRUE(table.contains(HitResult::Destroy));
    EXPECT_LE(table.at(HitResult::Mix), table.at(HitResult::Destroy));
    EXPECT_LE(table.at(HitResult::Divide), table.at(HitResult::Destroy));
    EXPECT_EQ(shipped.BallBonus, 5);

    ScoreConfig older;
    nlohmann::json::parse(R"({"ScorePerHit": {"Destroy": 3}})").get_to(older);
    EXPECT_EQ(older.BallBonus, 5) << "a config without the bonus keeps the default";
    for (auto [given, refused] : {std::pair{-4, true}, std::pair{7, false}, std::pair{ScoreConfig::MaxBallBonus + 1, true}}) {
        older.BallBonus = given;
        Corvid::Configs::ConfigBounds bounds;
        CheckConfig(older, bounds);
        EXPECT_EQ(!bounds.Faults().empty(), refused) << given;
    }
}

}  // namespace
