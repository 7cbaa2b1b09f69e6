// The saved progress: the level number survives as LevelSave, the current level is built from it,
// and moving on builds the next level at once and asks for a save.

#include <gtest/gtest.h>

#include "level/configs/level_provider.h"

namespace {

using namespace Orvane::Levels;

class CountingScheduler final : public Corvid::Saves::ISaveScheduler {
public:
    void ScheduleSave() override { ++scheduled; }
    int scheduled = 0;
};

class FirstOfRange final : public Orvane::IRandom {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
};

LevelSave SavedAt(int level) {
    LevelSave save;
    save.Level = level;
    return save;
}

class LevelProviderTest : public ::testing::Test {
protected:
    LevelProviderTest() {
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

    std::string CurrentId() const { return provider.CurrentLevel()->Config->LevelId; }

    LevelBasedConfigs configs;
    FirstOfRange random;
    LevelOrderProvider orders{configs, random};
    LevelConfigProvider configProvider{configs};
    LevelBuilder builder{orders, configProvider};
    CountingScheduler scheduler;
    Corvid::Saves::SaveablesRegistry saveables;
    Corvid::Saves::SaveRecordRegistry records;
    Corvid::Saves::SaveInjector injector{records};
    Corvid::Saves::SaveableDependencies saves{scheduler, saveables, injector};
    LevelProvider provider{saves, builder};
};

TEST_F(LevelProviderTest, AFirstLaunchStartsAtLevelOneAndNothingExistsBeforeTheSave) {
    EXPECT_FALSE(provider.CurrentLevel().has_value());
    provider.Initialize();
    EXPECT_EQ(saveables.Saveables().size(), 1u);
    provider.PrepareInitial();
    EXPECT_EQ(provider.CurrentLevelNumber(), 1);
    EXPECT_EQ(CurrentId(), "t1");
    EXPECT_EQ(scheduler.scheduled, 0);
}

TEST_F(LevelProviderTest, MovingOnFromSevenBuildsEightAtOnceAndSavesIt) {
    provider.Deserialize(SavedAt(7), Corvid::Saves::UtcNow());
    EXPECT_EQ(CurrentId(), "m5");
    provider.MoveToNext();
    EXPECT_EQ(provider.CurrentLevelNumber(), 8);
    EXPECT_EQ(CurrentId(), "m3");
    EXPECT_EQ(provider.CurrentLevel()->Config->Order->Type, LevelOrderType::Looped);
    EXPECT_EQ(scheduler.scheduled, 1);
    EXPECT_EQ(provider.Serialize().Level, 8);

    Corvid::Saves::SaveJson written = provider.Serialize();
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
    configs.LevelsOrder.MainLevelsOrder[0] = "gone";
    EXPECT_THROW(provider.MoveToNext(), std::invalid_argument);
    EXPECT_EQ(provider.CurrentLevelNumber(), 2);
    EXPECT_EQ(CurrentId(), "t2");
    EXPECT_EQ(scheduler.scheduled, 0);
    EXPECT_THROW(provider.MoveTo(0), std::out_of_range);
}

}  // namespace
