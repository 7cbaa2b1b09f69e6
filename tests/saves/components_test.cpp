// Saved components through the start-up steps: first launch, loading, partial loads, elapsed time.

#include <gtest/gtest.h>

#include "saves_app.h"

namespace {

using namespace SaveTests;
using Platform::LogCapture;
using namespace std::chrono_literals;

SaveModel ModelOf(std::vector<RecordPtr> records, SaveTime when = UtcNow()) {
    SaveModel model;
    model.Header = {when, 8};
    model.Components = std::move(records);
    return model;
}

TEST(SavedComponents, FirstLaunchPreparesInitialStatesWithoutPostLoad) {
    SavesApp s;
    s.Start();
    EXPECT_EQ(s.progress().state.name, "fresh");
    EXPECT_EQ(s.wallet().state.coins, 0);
    EXPECT_EQ(s.progress().postLoads + s.wallet().postLoads, 0);
    EXPECT_FALSE(s.context().IsBlocked());
}

TEST(SavedComponents, ASavedStateComesBackAtTheNextLaunch) {
    SaveBytes file;
    {
        SavesApp first;
        first.Start();
        first.progress().SetLevel(12);
        first.wallet().state.coins = 33;
        first.Frame();
        ASSERT_EQ(first.writes, 1);
        file = *ReadWholeFile(first.SaveFile());
    }
    SavesApp second;
    second.PutFile(file);
    LogCapture log;
    second.Start();
    EXPECT_EQ(second.progress().state.level, 12);
    EXPECT_EQ(second.wallet().state.coins, 33);
    EXPECT_EQ(second.progress().postLoads, 1);
    EXPECT_TRUE(log.Contains("Register saves:\nProgressSave save are successfully registed\nWalletSave save are successfully registed\n"));
}

TEST(SavedComponents, AMissingRecordGivesThatComponentItsInitialStateAndEveryonePostLoads) {
    SavesApp s;
    auto progress = std::make_shared<ProgressSave>();
    progress->level = 5;
    s.PutFile(s.Pack(ModelOf({progress}, UtcNow() - 1h)));
    s.Start();
    EXPECT_EQ(s.progress().state.level, 5);
    EXPECT_EQ(s.wallet().state.coins, 0);
    EXPECT_EQ(s.progress().postLoads, 1);
    EXPECT_EQ(s.wallet().postLoads, 1);
    EXPECT_NEAR(std::chrono::duration<double>(s.progress().timeSinceSave).count(), 3600.0, 5.0);
}

TEST(SavedComponents, AThrowingRecordLeavesTheOthersLoadedAndTheFileUntouchedUntilTheNextSave) {
    SavesApp s;
    auto progress = std::make_shared<ProgressSave>();
    progress->level = 5;
    auto wallet = std::make_shared<WalletSave>();
    wallet->coins = 77;
    s.PutFile(s.Pack(ModelOf({progress, wallet})));
    s.progress().throwOnLoad = true;
    LogCapture log;
    s.Start();
    EXPECT_TRUE(log.Contains("Error during deserializing: broken progress"));
    EXPECT_TRUE(log.Contains("Could not insert into ProgressKeeper"));
    EXPECT_FALSE(log.Contains("Critical error occured during save applying"));
    EXPECT_EQ(s.progress().state.name, "fresh");
    EXPECT_EQ(s.wallet().state.coins, 77);
    EXPECT_EQ(s.progress().postLoads, 1);
    EXPECT_EQ(s.wallet().postLoads, 1);
    // The wallet's good record survives the next save.
    s.progress().SetLevel(2);
    s.Frame();
    EXPECT_EQ(s.ReadFile().SaveModel->Get<WalletSave>()->coins, 77);
}

TEST(SavedComponents, UnreadableFileStartsFromScratchAndTheNextSaveReplacesIt) {
    SavesApp s;
    s.PutFile(SaveBytes(64, 0xAB));
    LogCapture log;
    s.Start();
    EXPECT_TRUE(log.Contains("Error while processing save by LocalSaveWorker"));
    EXPECT_EQ(s.progress().state.name, "fresh");
    s.progress().SetLevel(3);
    s.Frame();
    EXPECT_EQ(s.ReadFile().SaveModel->Get<ProgressSave>()->level, 3);
}

TEST(SavedComponents, AComponentWithoutARegisteredRecordFailsItsSaveWithTheRegistrationHint) {
    struct Loose final : ISaveable<StraySave> {
        void PrepareInitial() override {}
        void OnPostLoad(std::chrono::milliseconds, SaveTime) override {}
        StraySave Serialize() override { return {}; }
        void Deserialize(const StraySave&, SaveTime) override {}
    } loose;
    SavesApp s;
    s.Start();
    s.app.Container().Resolve<ISaveablesRegistry>().Register(loose);
    LogCapture log;
    s.progress().SetLevel(4);
    s.Frame();
    EXPECT_TRUE(log.Contains("No save injector found for type"));
    EXPECT_TRUE(log.Contains("probably, you forget to register type"));
    EXPECT_EQ(s.writes, 0);
}

TEST(SaveHolderHandOver, EachStoredSaveIsDeliveredOnce) {
    SaveHolder holder;
    auto first = holder.RetreiveAsync();
    EXPECT_FALSE(first.IsDone());
    holder.SetSave(SaveData::Initial());
    ASSERT_TRUE(first.IsDone());
    EXPECT_TRUE(first.Get().IsInitial);
    auto second = holder.RetreiveAsync();
    EXPECT_FALSE(second.IsDone());
    holder.MakeSnapshot(SaveData::Local(std::make_shared<SaveModel>()));
    holder.RestoreSnapshot();
    ASSERT_TRUE(second.IsDone());
    EXPECT_TRUE(second.Get().IsLocalSave);
    try {
        holder.RestoreSnapshot();
        ADD_FAILURE() << "restored a snapshot that was never made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Trying to restore null snapshot!");
    }
}

// A meta that ranks saves by progress; equal progress counts as equal metas.
struct ProgressMeta final : SaveMetaOf<ProgressMeta> {
    explicit ProgressMeta(int progress) : progress(progress) {}
    int progress;

protected:
    bool IsEqualToInternal(const ProgressMeta& other) const override { return progress == other.progress; }
    CompareResult CompareToInternal(const ProgressMeta& other) const override {
        return {false, progress >= other.progress ? static_cast<const SaveMeta*>(this) : &other};
    }
};

TEST(ConflictSolving, LocalAndRemoteSettleByContentThenMeta) {
    auto model = [](int coins, SaveTime when, int progress = -1) {
        auto w = std::make_shared<WalletSave>();
        w->coins = coins;
        auto m = std::make_shared<SaveModel>(ModelOf({w}, when));
        if (progress >= 0) m->Meta = std::make_shared<ProgressMeta>(progress);
        return m;
    };
    auto now = UtcNow();
    SaveData empty = SaveData::Local(SaveParsingResult::Empty());
    SaveData corrupted = SaveData::Local(SaveParsingResult::Corrupted());
    SaveData good = SaveData::Local(model(1, now));
    SaveData remoteGood = SaveData::Remote(SaveParsingResult{model(2, now), false});
    SaveData remoteCorrupted = SaveData::Remote(SaveParsingResult::Corrupted());
    SaveData remoteEmpty = SaveData::Remote(SaveParsingResult::Empty());
    AutoConflictSolver solver;
    struct Case {
        const char* name;
        SaveData local, remote;
        ConflictSolveStatus status;
        int coins;  // of the chosen save; 0 for none
    } cases[] = {
        {"both corrupted", corrupted, remoteCorrupted, ConflictSolveStatus::BothCorrupted, 0},
        {"both empty", empty, remoteEmpty, ConflictSolveStatus::BothEmpty, 0},
        {"local corrupted", corrupted, remoteGood, ConflictSolveStatus::Solved, 2},
        {"remote empty", good, remoteEmpty, ConflictSolveStatus::Solved, 1},
        {"equal content without meta chooses remote", good, remoteGood, ConflictSolveStatus::Solved, 2},
        {"equal metas: the later save", SaveData::Local(model(1, now, 5)),
         SaveData::Remote(SaveParsingResult{model(2, now - 1h, 5), false}), ConflictSolveStatus::Solved, 1},
        {"equal metas and times: local", SaveData::Local(model(1, now, 5)),
         SaveData::Remote(SaveParsingResult{model(2, now, 5), false}), ConflictSolveStatus::Solved, 1},
        {"better remote meta", SaveData::Local(model(1, now, 3)),
         SaveData::Remote(SaveParsingResult{model(2, now - 1h, 9), false}), ConflictSolveStatus::Solved, 2},
        {"better local meta", SaveData::Local(model(1, now - 1h, 9)),
         SaveData::Remote(SaveParsingResult{model(2, now, 3), false}), ConflictSolveStatus::Solved, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = solver.Solve(c.local, c.remote);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Result && r.Result->Result ? r.Result->Result->Get<WalletSave>()->coins : 0, c.coins);
    }
    EXPECT_EQ(LocalOnlyConflictSolver().Solve(good, remoteGood).Status, ConflictSolveStatus::Forced);
    EXPECT_TRUE(LocalOnlyConflictSolver().Solve(good, remoteGood).Result->IsLocalSave);
    EXPECT_FALSE(RemoteOnlyConflictSolver().Solve(good, remoteGood).Result->IsLocalSave);
}

}  // namespace
