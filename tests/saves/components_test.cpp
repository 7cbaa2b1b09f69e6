// Saved components through the start-up steps: first launch, loading, partial loads, elapsed time.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "saves_app.h"

namespace {

using namespace SaveTests;
using Platform::LogCapture;
using namespace std::chrono_literals;

// Drives two saved components, progress and wallet, through whole launches of a small app and
// checks what ends up in memory, on disk and in the log. A test puts a file in place, calls Start
// to load it, changes the level and runs Frame to get it written, then reads the file back. The
// order counts: the file, and any throwOnLoad flag, must be set before Start, since loading
// happens there. The save holder and the conflict solvers are exercised directly, without an app.
SaveModel ModelOf(std::vector<RecordPtr> records, SaveTime when = UtcNow()) {
    SaveModel model;
    model.Header = {when, 8};
    model.Components = std::move(records);
    return model;
}

// Both post-load counters are summed, so a post-load of either component breaks the zero. A first
// launch differs here from a file with a missing record, where both components do get the call.
TEST(SavedComponents, FirstLaunchPreparesInitialStatesWithoutPostLoad) {
    SavesApp s;
    s.Start();
    EXPECT_EQ(s.progress().state.name, "fresh");
    EXPECT_EQ(s.wallet().state.coins, 0);
    EXPECT_EQ(s.progress().postLoads + s.wallet().postLoads, 0);
    EXPECT_FALSE(s.context().IsBlocked());
}

TEST(SavedComponents, ASavedStateComesBackAtTheNextLaunch) {
    // The bytes are carried out of the inner block because the first app is gone by the time the
    // second starts; the file is all that links the two launches.
    SaveBytes file;
    {
        SavesApp first;
        first.Start();
        first.progress().SetLevel(12);
        // The coins are assigned directly, with no save request of their own. They reach the file
        // because the write that SetLevel asked for takes in the state of both components, as it
        // is when Frame runs.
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
    // One string spans both records, so the order of registration is checked along with the
    // wording.
    EXPECT_TRUE(log.Contains("Register saves:\nProgressSave save are successfully registed\nWalletSave save are successfully registed\n"));
}

TEST(SavedComponents, AMissingRecordGivesThatComponentItsInitialStateAndEveryonePostLoads) {
    SavesApp s;
    auto progress = std::make_shared<ProgressSave>();
    progress->level = 5;
    // The model holds no wallet record and is dated an hour back. That gives the wallet its
    // initial state, while the header time still yields the elapsed time for the components.
    s.PutFile(s.Pack(ModelOf({progress}, UtcNow() - 1h)));
    s.Start();
    EXPECT_EQ(s.progress().state.level, 5);
    EXPECT_EQ(s.wallet().state.coins, 0);
    EXPECT_EQ(s.progress().postLoads, 1);
    EXPECT_EQ(s.wallet().postLoads, 1);
    // One hour is 3600 seconds; the tolerance of 5 absorbs the time that passes between packing
    // the file and loading it.
    EXPECT_NEAR(std::chrono::duration<double>(s.progress().timeSinceSave).count(), 3600.0, 5.0);
}

TEST(SavedComponents, AThrowingRecordLeavesTheOthersLoadedAndTheFileUntouchedUntilTheNextSave) {
    SavesApp s;
    auto progress = std::make_shared<ProgressSave>();
    progress->level = 5;
    auto wallet = std::make_shared<WalletSave>();
    wallet->coins = 77;
    s.PutFile(s.Pack(ModelOf({progress, wallet})));
    // Set before Start, because the record is handed to the component during Start and a later
    // flag would miss it.
    s.progress().throwOnLoad = true;
    LogCapture log;
    s.Start();
    EXPECT_TRUE(log.Contains("Error during deserializing: broken progress"));
    EXPECT_TRUE(log.Contains("Could not insert into ProgressKeeper"));
    // The failure has to stay with the one component: its own errors are logged, the wallet still
    // gets its 77 coins, and the step that applies the save as a whole reports nothing.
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

// The stored "Progress" member as the file holds it.
SaveJson StoredProgress(SavesApp& s) {
    // Stops at the unpacked JSON instead of parsing on into a model, so a value that ProgressSave
    // cannot take, such as text for the level, can still be seen as stored. A file without the
    // member makes at() throw, which fails the test.
    auto raw = ReadWholeFile(s.SaveFile());
    return s.app.Container().Resolve<ISavePacker>().Unpack(raw)->at("Progress");
}

TEST(SavedComponents, ARecordThatFailsToLoadIsWrittenBackUnchangedUntilItsComponentChanges) {
    // Each case spoils the load in its own way: the first leaves the record intact and lets the
    // component throw, the others leave the component alone and damage one field of the JSON.
    struct Case {
        const char* name;
        std::function<void(SaveJson&)> damage;  // of the stored "Progress" member
        bool throwOnLoad;
    } cases[] = {
        {"its component throws", [](SaveJson&) {}, true},
        {"a level of 1e300", [](SaveJson& p) { p["level"] = 1e300; }, false},
        {"a level of NaN", [](SaveJson& p) { p["level"] = std::numeric_limits<double>::quiet_NaN(); }, false},
        {"a level that is text", [](SaveJson& p) { p["level"] = "five"; }, false},
        {"an unknown mood", [](SaveJson& p) { p["mood"] = "Elated"; }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavesApp s;
        auto progress = std::make_shared<ProgressSave>();
        progress->level = 5;
        progress->name = "player";
        auto wallet = std::make_shared<WalletSave>();
        wallet->coins = 77;
        // The model is turned into JSON first and packed separately, because the damage is done in
        // between: a typed ProgressSave could not hold a level such as "five".
        auto json = s.app.Container().Resolve<ISaveParser>().ToJson(ModelOf({progress, wallet}));
        c.damage(json["Progress"]);
        s.PutFile(s.app.Container().Resolve<ISavePacker>().Pack(json));
        // A copy taken after the damage, so it is the damaged record that has to come back from
        // the file, not the one first built.
        auto stored = json["Progress"];
        s.progress().throwOnLoad = c.throwOnLoad;
        LogCapture log;
        s.Start();
        EXPECT_TRUE(log.Contains("Could not insert into ProgressKeeper"));
        EXPECT_TRUE(log.Contains("ProgressKeeper keeps its stored record in the save until its state changes"));
        EXPECT_EQ(s.progress().state.name, "fresh");
        // Another component's save writes the player's record back as it was, not the fresh state.
        s.wallet().state.coins = 78;
        // Asks for a write without touching the progress state. The component therefore still
        // counts as unchanged, and its stored record goes out in place of the fresh state; the
        // wallet's 78 coins go into the same write.
        s.progress().ScheduleSave();
        s.Frame();
        ASSERT_EQ(s.writes, 1);
        auto written = StoredProgress(s);
        // NaN is unequal even to itself, so comparing the two records would fail although nothing
        // was lost. The type is tested first, which keeps get<double> away from the level that is
        // text.
        if (stored["level"].is_number_float() && std::isnan(stored["level"].get<double>())) {
            EXPECT_TRUE(std::isnan(written["level"].get<double>()));
        } else {
            EXPECT_EQ(written, stored);
        }
        EXPECT_EQ(s.ReadFile().SaveModel->Get<WalletSave>()->coins, 78);
        s.Frame();
        // A real change of the component replaces it.
        s.progress().SetLevel(9);
        s.Frame();
        // The level is 9 from the live state, whatever the damaged record held, so from this write
        // on the kept record no longer shadows the component.
        EXPECT_EQ(StoredProgress(s)["level"], 9);
        EXPECT_TRUE(log.Contains("ProgressKeeper changed; its stored record is replaced"));
    }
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

// Lists the names of the saves put aside in a folder. Directory iteration has no set order, so the
// names are sorted; their time stamps have a fixed width with the year first, which makes name
// order the order of time, 20250101T000000Z before 20260101T000000Z.
std::vector<std::string> SetAside(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().starts_with("save.dat.unreadable-")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SavedComponents, AnUnreadableSaveIsKeptAsideBeforeTheFirstWriteReplacesIt) {
    // Packs a well-formed, empty model under another key, so that only the key keeps the app from
    // reading it. One of the cases holds it by reference, so it has to be declared ahead of them
    // and outlive the loop.
    SavePacker otherKey(TestKey(9));
    struct Case {
        const char* name;
        std::function<void(SavesApp&)> put;
        // Tells whether the thing at the save's path has bytes that can be read and compared
        // later; a named pipe has none.
        bool regular;
    } cases[] = {
        {"damaged bytes", [](SavesApp& s) { s.PutFile(SaveBytes(64, 0xAB)); }, true},
        {"other key material", [&](SavesApp& s) { s.PutFile(otherKey.Pack(s.app.Container().Resolve<ISaveParser>().ToJson(ModelOf({})))); }, true},
        {"a named pipe", [](SavesApp& s) { ASSERT_EQ(::mkfifo(s.SaveFile().c_str(), 0644), 0); }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavesApp s;
        c.put(s);
        // The pipe is left unread, since opening one for reading normally waits for a writer and
        // would hang the test. It is checked by name only.
        auto original = c.regular ? ReadWholeFile(s.SaveFile()) : std::nullopt;
        LogCapture log;
        s.Start();
        // Loading alone must not move the file. It gives up its name only when the first write is
        // about to take it.
        EXPECT_TRUE(SetAside(s.app.Test().DataPath()).empty()) << "moved before any write";
        s.progress().SetLevel(3);
        s.Frame();
        EXPECT_EQ(s.ReadFile().SaveModel->Get<ProgressSave>()->level, 3);
        auto aside = SetAside(s.app.Test().DataPath());
        // Stops the test on a wrong count, because the next lines index the first name.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.Contains("save.dat could not be read; it is kept as " + aside[0]));
        if (c.regular) {
            EXPECT_EQ(ReadWholeFile(s.app.Test().DataPath() / aside[0]), original);
        }
        // Later writes of the session leave it alone.
        s.progress().SetLevel(4);
        s.Frame();
        // The file now in place was written by this session and is readable, so a second write has
        // nothing to put aside and the list stays the same.
        EXPECT_EQ(SetAside(s.app.Test().DataPath()), aside);
    }
}

TEST(SavedComponents, OnlyTheNewestFewUnreadableSavesAreKept) {
    SavesApp s;
    auto folder = s.app.Test().DataPath();
    // Three earlier files plus the one this session puts aside make four, one over the limit, so
    // the oldest, of 2024, has to go. Their content "old" tells them from the new file's 64 bytes.
    for (auto* old : {"save.dat.unreadable-20240101T000000Z", "save.dat.unreadable-20250101T000000Z",
                      "save.dat.unreadable-20260101T000000Z"})
        std::ofstream(folder / old) << "old";
    s.PutFile(SaveBytes(64, 0xAB));
    s.Start();
    s.progress().SetLevel(3);
    s.Frame();
    auto aside = SetAside(folder);
    ASSERT_EQ(aside.size(), KeptUnreadableSaves);
    EXPECT_EQ(aside[0], "save.dat.unreadable-20250101T000000Z");
    EXPECT_EQ(aside[1], "save.dat.unreadable-20260101T000000Z");
    // The last in name order is this session's own, recognised by its bytes. The file just put
    // aside must not be the one that the trimming removes.
    EXPECT_EQ(ReadWholeFile(folder / aside[2]), SaveBytes(64, 0xAB));
}

TEST(SavedComponents, TheBackupHoldsThePreviousStateNotACopyOfTheCurrentOne) {
    SavesApp s;
    auto readable = s.Pack(ModelOf({std::make_shared<ProgressSave>()}));
    s.PutFile(readable);
    s.Start();
    // Reads a level out of either file through the app's own pipeline, so the backup has to be a
    // complete, loadable save and not just a file that exists.
    auto levelIn = [&](const std::filesystem::path& file) {
        auto& c = s.app.Container();
        return c.Resolve<SavePipeline>().Parse(ReadWholeFile(file)).SaveModel->Get<ProgressSave>()->level;
    };
    // The += operator appends to the file name without a separator, giving save.dat.bak beside the
    // save; /= would name an entry below it.
    auto bak = std::filesystem::path(s.SaveFile()) += ".bak";
    s.progress().SetLevel(3);
    s.Frame();
    EXPECT_EQ(levelIn(s.SaveFile()), 3);
    EXPECT_EQ(ReadWholeFile(bak), readable) << "the file the session started from";
    s.progress().SetLevel(4);
    s.Frame();
    EXPECT_EQ(levelIn(s.SaveFile()), 4);
    // Two writes in trace: the first puts 3 in the save and the starting file in the backup, the
    // second puts 4 in the save and moves 3 to the backup. The backup is one write behind.
    EXPECT_EQ(levelIn(bak), 3);
    EXPECT_TRUE(SetAside(s.app.Test().DataPath()).empty()) << "a readable save is not moved";
}

TEST(SavedComponents, UnusableKeyMaterialReadsNothingWritesNothingAndSaysSoOnce) {
    for (auto* variable : {"SPLOTTER_SAVE_KEY_DATA", "SPLOTTER_SAVE_SALT"}) {
        SCOPED_TRACE(variable);
        SaveBytes existing;
        {
            // Packs a valid save while the key material is still usable, so that the session below
            // has something real to leave untouched. This has to come before the variable is
            // changed.
            SavesApp keyed;
            existing = keyed.Pack(ModelOf({std::make_shared<ProgressSave>()}));
        }
        ::setenv(variable, "0x", 1);
        LogCapture log;
        {
            SavesApp s;
            s.PutFile(existing);
            s.Start();
            EXPECT_EQ(s.progress().state.name, "fresh");
            s.progress().SetLevel(6);
            s.Frame();
            // A second change and frame, so that a message repeated for each attempted save would
            // show up in the error count.
            s.progress().SetLevel(7);
            s.Frame();
            EXPECT_EQ(s.writes, 0);
            EXPECT_EQ(ReadWholeFile(s.SaveFile()), existing);
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(s.SaveFile()) += ".bak"));
        }
        ::unsetenv(variable);
        // The self-check's report, then one line for the session; no warning or error per save.
        auto errors = log.Texts(Platform::LogLevel::Error);
        // Two errors come from the self-check, its heading and the module's own report, and the
        // third is the session's single notice. The variable is already unset here, so a failed
        // assertion does not carry it into later tests.
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_EQ(errors[0], "<color=red>Some modules weren't set up correctly, fix following errors:</color>");
        EXPECT_TRUE(errors[1].starts_with("<color=red>Module Corvid.Saves has errors:\nSave encryption ")) << errors[1];
        EXPECT_TRUE(errors[2].starts_with("Saving is switched off for this session (Save encryption ")) << errors[2];
        EXPECT_TRUE(errors[2].ends_with("); save.dat is left untouched")) << errors[2];
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
    }
}

TEST(SavedComponents, AComponentWithoutARegisteredRecordFailsItsSaveWithTheRegistrationHint) {
    // A component whose record type, StraySave, has no registration. It is declared before the
    // app, so it is destroyed after it and the registry does not outlive what was registered.
    struct Loose final : ISaveable<StraySave> {
        void PrepareInitial() override {}
        void OnPostLoad(std::chrono::milliseconds, SaveTime) override {}
        StraySave Serialize() override { return {}; }
        void Deserialize(const StraySave&, SaveTime) override {}
    } loose;
    SavesApp s;
    s.Start();
    // Registered after Start, so the load never meets it and the failure shows up at the next
    // write.
    s.app.Container().Resolve<ISaveablesRegistry>().Register(loose);
    LogCapture log;
    s.progress().SetLevel(4);
    s.Frame();
    EXPECT_TRUE(log.Contains("No save injector found for type"));
    EXPECT_TRUE(log.Contains("probably, you forget to register type"));
    // One component that cannot be stored stops the whole write: the valid change to level 4 does
    // not reach the disk either.
    EXPECT_EQ(s.writes, 0);
}

TEST(SaveHolderHandOver, EachStoredSaveIsDeliveredOnce) {
    SaveHolder holder;
    auto first = holder.RetreiveAsync();
    EXPECT_FALSE(first.IsDone());
    holder.SetSave(SaveData::Initial());
    ASSERT_TRUE(first.IsDone());
    EXPECT_TRUE(first.Get().IsInitial);
    // The initial save has gone to the first request, so the second starts out waiting. Restoring
    // a snapshot is what fulfils it, just as SetSave did for the first.
    auto second = holder.RetreiveAsync();
    EXPECT_FALSE(second.IsDone());
    holder.MakeSnapshot(SaveData::Local(std::make_shared<SaveModel>()));
    holder.RestoreSnapshot();
    ASSERT_TRUE(second.IsDone());
    EXPECT_TRUE(second.Get().IsLocalSave);
    // Restoring uses the snapshot up, so a second restore throws. A try block is used to compare
    // the message; ADD_FAILURE only records the failure and is reached if nothing was thrown.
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
    // The result points at one of the two metas compared and copies neither. A tie falls to this
    // one: 3 against 9 gives the other, 5 against 5 gives this.
    CompareResult CompareToInternal(const ProgressMeta& other) const override {
        return {false, progress >= other.progress ? static_cast<const SaveMeta*>(this) : &other};
    }
};

TEST(ConflictSolving, LocalAndRemoteSettleByContentThenMeta) {
    // Builds a save whose coins serve as its label. A negative progress, the default, leaves the
    // meta unset, which is how the cases without meta are made.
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
        // Local saves carry 1 coin and remote ones 2, so the number tells which side was chosen.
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
    // Meta goes before time: a remote save with progress 9 beats a local one with 3 although it is
    // an hour older. Time decides only between equal metas, and with equal times as well the local
    // save stays.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = solver.Solve(c.local, c.remote);
        EXPECT_EQ(r.Status, c.status);
        // Both the result and the model inside it may be missing, as when both sides are empty or
        // corrupted; either way the count becomes 0 instead of following a null.
        EXPECT_EQ(r.Result && r.Result->Result ? r.Result->Result->Get<WalletSave>()->coins : 0, c.coins);
    }
    // Two good saves without meta are the pair for which the automatic solver picks the remote
    // one, so a local answer here shows that this solver does not weigh them.
    EXPECT_EQ(LocalOnlyConflictSolver().Solve(good, remoteGood).Status, ConflictSolveStatus::Forced);
    EXPECT_TRUE(LocalOnlyConflictSolver().Solve(good, remoteGood).Result->IsLocalSave);
    EXPECT_FALSE(RemoteOnlyConflictSolver().Solve(good, remoteGood).Result->IsLocalSave);
}

}  // namespace

namespace {

// A save older than this build reads (it starts afresh) is copied first as "save.dat.v<version>",
// byte for byte, so that a build which still reads that version can have it after the first write.
TEST(SavedComponents, ADroppedOldSaveIsCopiedAsideByVersionBeforeTheFirstWrite) {
    SavesApp s;
    auto old = SampleModel(12);
    // The version is lowered before packing, so the file is sound and opens with the right key;
    // its age alone makes the app start afresh.
    old.Header.Version = 5;
    auto bytes = s.Pack(old);
    s.PutFile(bytes);
    LogCapture log;
    s.Start();
    EXPECT_EQ(s.progress().state.name, "fresh");
    s.progress().SetLevel(3);
    s.Frame();
    EXPECT_EQ(s.ReadFile().SaveModel->Get<ProgressSave>()->level, 3);
    auto copy = s.app.Test().DataPath() / "save.dat.v5";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(ReadWholeFile(copy), bytes);
    EXPECT_TRUE(log.Contains("save.dat is of version 5, which this build no longer reads; it is kept as save.dat.v5"));
    // A save this build reads leaves no copy behind.
    SavesApp current;
    current.PutFile(current.Pack(SampleModel(4)));
    current.Start();
    // The prefix stops before the number, so a copy under any version would be caught. It does not
    // match the "save.dat.unreadable-" names, which belong to files that could not be read at all.
    for (auto& e : std::filesystem::directory_iterator(current.app.Test().DataPath()))
        EXPECT_FALSE(e.path().filename().string().starts_with("save.dat.v")) << e.path();
}

}  // namespace
