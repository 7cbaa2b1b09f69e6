// The saved progress: the level number survives as LevelSave, the current level is built from it,
// and moving on builds the next level at once and asks for a save. A saved number that the
// configured levels cannot build is kept and played from the built-in levels.

#include <gtest/gtest.h>

#include <functional>

#include "level/configs/level_provider.h"
#include "platform/log.h"

namespace {

using namespace Orvane::Levels;

// Follows the saved level number through the level provider: loading a save sets the number and
// builds the level, moving on builds the next one and asks for a save, and serializing writes the
// number alone. The provider runs on the real order, config and builder classes, with configured
// levels m1 to m5 and built-in levels b1 to b5, each behind two tutorials. The current level is
// empty until a save is loaded or the initial level is prepared. The later tests break one or both
// sources and check that the number survives while another level is played.
class CountingScheduler final : public Corvid::Saves::ISaveScheduler {
public:
    void ScheduleSave() override { ++scheduled; }
    int scheduled = 0;
};

// Takes the lower bound each time, so a random pick, should one be made, would give the same level
// on every run.
class FirstOfRange final : public Orvane::Levels::IRandom {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
};

// The built-in config texts, as the shipped resources would hold them.
class BuiltInTexts final : public Corvid::Configs::IConfigProvider {
public:
    // Knows the order key and throws the not-found error for another, whereas the method for the
    // level list ignores its key.
    std::string GetConfigOf(const std::string& key) override {
        if (key != "levels_order") throw Corvid::Configs::ConfigKeyNotFound(key);
        return order;
    }
    std::string GetMultiConfigOf(const std::string&) override { return levels; }

    // By this order level 5 is b3, as 5 - 2 = 3. The fallback rows replace one text or the other
    // before the load that reads it.
    std::string order = R"({"TutorialLevelsOrder": ["t1", "t2"], "MainLevelsOrder": ["b1", "b2", "b3", "b4", "b5"]})";
    std::string levels = R"([{"LevelId": "t1"}, {"LevelId": "t2"}, {"LevelId": "b1"}, {"LevelId": "b2"},
                             {"LevelId": "b3", "AreaId": "shipped"}, {"LevelId": "b4"}, {"LevelId": "b5"}])";
};

LevelSave SavedAt(int level) {
    LevelSave save;
    save.Level = level;
    return save;
}

// The configured levels, the built-in ones, the saves plumbing and the provider over them.
struct ProgressWorld {
    // The body runs after the providers below are built; they see these values because they read
    // the shared configs when called.
    ProgressWorld() {
        configs.LevelsOrder.TutorialLevelsOrder = {"t1", "t2"};
        configs.LevelsOrder.MainLevelsOrder = {"m1", "m2", "m3", "m4", "m5"};
        configs.LevelsOrder.CyclingEnabled = true;
        configs.LevelsOrder.CyclingStartNumber = 3;
        for (auto id : {"t1", "t2", "m1", "m2", "m3", "m4", "m5"}) {
            auto config = std::make_shared<LevelConfig>();
            config->LevelId = id;
            configs.LevelConfigs.push_back(config);
        }
    }

    // Dereferences the current level without a check, so a level must have been built first.
    std::string CurrentId() const { return provider.CurrentLevel()->Config->LevelId; }

    // The order of declaration is the order of construction: each member takes references to those
    // above it, and the provider, which needs the most, comes last.
    LevelBasedConfigs configs;
    FirstOfRange random;
    LevelOrderProvider orders{configs, random};
    LevelConfigProvider configProvider{configs};
    LevelBuilder builder{orders, configProvider};
    BuiltInTexts builtInTexts;
    BuiltInLevels builtIn{builtInTexts, random};
    CountingScheduler scheduler;
    Corvid::Saves::SaveablesRegistry saveables;
    Corvid::Saves::SaveRecordRegistry records;
    Corvid::Saves::SaveInjector injector{records};
    Corvid::Saves::SaveableDependencies saves{scheduler, saveables, injector};
    LevelProvider provider{saves, builder, builtIn};
};

// Takes the world as a base, so its members are at hand in the tests. The fallback table creates
// the world directly instead, because each row needs an unbroken one.
class LevelProviderTest : public ::testing::Test, protected ProgressWorld {};

TEST_F(LevelProviderTest, AFirstLaunchStartsAtLevelOneAndNothingExistsBeforeTheSave) {
    EXPECT_FALSE(provider.CurrentLevel().has_value());
    // Initialize enters the provider among the saveables; the first level is built by
    // PrepareInitial. Neither asks for a save, so a first launch schedules nothing.
    provider.Initialize();
    EXPECT_EQ(saveables.Saveables().size(), 1u);
    provider.PrepareInitial();
    EXPECT_EQ(provider.CurrentLevelNumber(), 1);
    EXPECT_EQ(CurrentId(), "t1");
    EXPECT_EQ(scheduler.scheduled, 0);
}

TEST_F(LevelProviderTest, MovingOnFromSevenBuildsEightAtOnceAndSavesIt) {
    // 7 - 2 = 5 is the last main entry, so the next number is the first to use the loop and lands
    // on position 3.
    provider.Deserialize(SavedAt(7), Corvid::Saves::UtcNow());
    EXPECT_EQ(CurrentId(), "m5");
    provider.MoveToNext();
    EXPECT_EQ(provider.CurrentLevelNumber(), 8);
    EXPECT_EQ(CurrentId(), "m3");
    EXPECT_EQ(provider.CurrentLevel()->Config->Order->Type, LevelOrderType::Looped);
    EXPECT_EQ(scheduler.scheduled, 1);
    EXPECT_EQ(provider.Serialize().Level, 8);

    Corvid::Saves::SaveJson written = provider.Serialize();
    // The exact text matters: the saved record holds the number under the key Level and nothing
    // else.
    EXPECT_EQ(written.dump(), R"({"Level":8})");
    EXPECT_EQ(written.get<LevelSave>().Level, 8);
}

TEST_F(LevelProviderTest, ASavedNumberPastTheAuthoredLevelsLoadsByTheCyclingRule) {
    provider.Deserialize(SavedAt(12), Corvid::Saves::UtcNow());
    EXPECT_EQ(provider.CurrentLevelNumber(), 12);
    EXPECT_EQ(CurrentId(), "m4");  // 12 - 2 - 5 = 5 past the list: (5 - 1) mod 3 + 3rd position
    EXPECT_EQ(provider.GetLevelByNumber(3).Config->LevelId, "m1");
    EXPECT_EQ(provider.CurrentLevelNumber(), 12);  // looking ahead changes nothing
}

TEST_F(LevelProviderTest, ANumberWithoutAConfigChangesNothingAndSavesNothing) {
    provider.Deserialize(SavedAt(2), Corvid::Saves::UtcNow());
    // Entry 0 is level 3, the one that comes after 2. The next level must be built before the
    // number is changed, so a failed build leaves both number and level as they were and asks for
    // no save.
    configs.LevelsOrder.MainLevelsOrder[0] = "gone";
    EXPECT_THROW(provider.MoveToNext(), std::invalid_argument);
    EXPECT_EQ(provider.CurrentLevelNumber(), 2);
    EXPECT_EQ(CurrentId(), "t2");
    EXPECT_EQ(scheduler.scheduled, 0);
    EXPECT_THROW(provider.MoveTo(0), std::out_of_range);
}

}  // namespace

namespace {

// The configured levels break at the saved number 5 in a given way; the number stays 5 and the
// level comes from the first source that can build it.
TEST(LevelProviderFallback, ASavedNumberTheConfigsCannotBuildIsKeptAndPlayedFromAFallback) {
    struct Case {
        const char* name;
        // Gets the whole world, so a row can break the configured levels, the built-in texts or
        // both.
        std::function<void(ProgressWorld&)> breakIt;
        const char* expectedId;
        const char* reported;  // in the one error line
    };
    // Level 5 is main entry 2 in both sources while the two tutorials stand before it. The
    // replaced built-in orders have no tutorials, so there 5 is the fifth entry, "lost", which has
    // no config. When neither source can build 5, level 6 is used: m4 from the configured levels,
    // as 6 - 2 = 4, or b5 from the built-in ones.
    const Case cases[] = {
        {"the entry names a missing config", [](auto& t) { t.configs.LevelsOrder.MainLevelsOrder[2] = "gone"; }, "b3",
         "Level 5 cannot be built (Cannot find config for gone); playing b3 of the built-in levels instead, the saved level stays 5"},
        {"an empty main list", [](auto& t) { t.configs.LevelsOrder.MainLevelsOrder.clear(); }, "b3", "LevelsOrder.MainLevelsOrder is empty"},
        {"the built-in entry is missing too",
         [](auto& t) {
             t.configs.LevelsOrder.MainLevelsOrder[2] = "gone";
             t.builtInTexts.order = R"({"MainLevelsOrder": ["b1", "b2", "b3", "b4", "lost"]})";
         },
         "m4", "playing m4 of the configured level 6 instead"},
        {"the built-in texts do not parse",
         [](auto& t) {
             t.configs.LevelsOrder.MainLevelsOrder[2] = "gone";
             t.builtInTexts.levels = "[{";
         },
         "m4", "playing m4 of the configured level 6"},
        {"only the built-in levels past it build",
         [](auto& t) {
             t.configs.LevelsOrder.MainLevelsOrder = {"gone"};
             t.builtInTexts.order = R"({"MainLevelsOrder": ["b1", "b2", "b3", "b4", "lost", "b5"]})";
         },
         "b5", "playing b5 of the built-in level 6"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorld t;
        c.breakIt(t);
        Platform::LogCapture log;
        t.provider.Deserialize(SavedAt(5), Corvid::Saves::UtcNow());
        EXPECT_EQ(t.provider.CurrentLevelNumber(), 5);
        ASSERT_TRUE(t.provider.CurrentLevel().has_value());
        // The level keeps the saved number even when its content was borrowed from level 6.
        EXPECT_EQ(t.provider.CurrentLevel()->LevelNumber, 5);
        EXPECT_EQ(t.CurrentId(), c.expectedId);
        auto errors = log.Texts(Platform::LogLevel::Error);
        // One line covers the whole search, however many sources failed on the way.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reported), std::string::npos) << errors[0];
        EXPECT_EQ(t.provider.Serialize().Level, 5);  // the next save writes the progress back
        EXPECT_EQ(t.scheduler.scheduled, 0);
    }
}

TEST_F(LevelProviderTest, WhenNothingCanBeBuiltTheLoadFailsAndTheNumberStillStays) {
    configs.LevelsOrder.MainLevelsOrder.clear();
    // An order without lists offers no level to fall back on, and the configured main list is
    // empty too.
    builtInTexts.order = "{}";
    Platform::LogCapture log;
    // The number is taken over before the build is tried, so it is still 5 after the throw and a
    // later save does not lose the progress.
    EXPECT_THROW(provider.Deserialize(SavedAt(5), Corvid::Saves::UtcNow()), std::invalid_argument);
    EXPECT_EQ(provider.CurrentLevelNumber(), 5);
    EXPECT_FALSE(provider.CurrentLevel().has_value());
    EXPECT_EQ(provider.Serialize().Level, 5);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

}  // namespace
