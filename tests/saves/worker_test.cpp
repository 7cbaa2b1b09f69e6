// Scheduling, blocking and the save worker: when a save is written and which state wins.

#include <gtest/gtest.h>

#include <latch>

#include "debug_options/debug_options.h"
#include "platform/services.h"
#include "saves_app.h"

namespace {

using namespace SaveTests;
using Platform::LogCapture;
using Platform::LogLevel;

// Start() is left out on purpose, so the context still holds its Initial blocker when the frame
// ends.
TEST(SaveScheduling, RequestsBeforeUnblockingAreDroppedWithTheInitialWarning) {
    SavesApp s;
    LogCapture log;
    s.progress().SetLevel(3);
    s.Frame();
    EXPECT_TRUE(log.Contains("Save was not performed - Initial"));
    EXPECT_EQ(s.writes, 0);
    EXPECT_FALSE(std::filesystem::exists(s.SaveFile()));
}

TEST(SaveScheduling, ManyRequestsInOneFrameGiveOneWriteAndNoneGiveNone) {
    SavesApp s;
    s.Start();
    s.progress().SetLevel(2);
    s.progress().SetLevel(3);
    s.progress().SetLevel(4);
    s.Frame();
    EXPECT_EQ(s.writes, 1);
    EXPECT_EQ(s.ReadFile().SaveModel->Get<ProgressSave>()->level, 4);
    // Two frames without a request show that an earlier request is used up by its write and not
    // repeated.
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.writes, 1);
    s.progress().SetLevel(5);
    s.Frame();
    EXPECT_EQ(s.writes, 2);
}

// The pass with a living scheduler proves that the warning does appear, which gives its absence in
// the other pass a meaning.
TEST(SaveScheduling, ARequestWhoseSchedulerIsGoneByTheEndOfTheFrameDoesNothing) {
    // The context is blocked, so neither fake should be reached: a write fails the test and a
    // created save throws.
    struct NoWorker final : Corvid::Saves::ISaveWorker {
        void Write(const Corvid::Saves::SaveData&) override { ADD_FAILURE() << "nothing is written"; }
    };
    struct NoSaver final : Corvid::Saves::ISaver {
        void LoadFromSave(const Corvid::Saves::SaveData&) override {}
        Corvid::Saves::SaveData CreateSave() override { throw std::logic_error("no save is made"); }
    };
    Testing::TestEngine test;
    Corvid::Saves::SaveContext context;  // blocked from the start: a performed save only warns
    NoWorker worker;
    NoSaver saver;
    Corvid::Saves::SaveKeys keys;
    keys.Material = Corvid::Saves::SaveKeyMaterial{};
    for (bool schedulerGoes : {false, true}) {
        SCOPED_TRACE(schedulerGoes);
        LogCapture log;
        auto scheduler = std::make_unique<Corvid::Saves::SaveScheduler>(context, worker, saver, keys, test.Engine().EndOfFrame());
        scheduler->ScheduleSave();
        // The end-of-frame work is already queued here, so it has to notice that its scheduler is
        // gone when the step below runs it.
        if (schedulerGoes) scheduler.reset();
        test.Step();
        EXPECT_EQ(log.Contains("Save was not performed - Initial"), !schedulerGoes);
    }
}

TEST(SaveScheduling, BlockersStackAndOnlyTheirOwnRemovalLiftsThem) {
    SavesApp s;
    s.Start();
    auto& context = s.context();
    context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Tutorial);
    context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Tutorial);
    context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
    // Blockers are counted, not merged: Tutorial, Tutorial, Debug minus one Tutorial leaves
    // Tutorial, Debug. A second removal is needed further down before Tutorial is really lifted.
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
    {
        LogCapture log;
        s.progress().SetLevel(9);
        s.Frame();
        EXPECT_TRUE(log.Contains("Save was not performed - Tutorial,Debug"));
    }
    {
        LogCapture log;
        context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Reloading);
        EXPECT_TRUE(log.Contains("trying to remove Reloading blocking context when it wasn't blocking!"));
        // Removing a blocker that is not there logs a message and leaves the other two in place.
        EXPECT_EQ(context.SaveBlockers().size(), 2u);
    }
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
    context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
    EXPECT_FALSE(context.IsBlocked());
    // Lifting the last blocker does not replay the request that was dropped at level 9; a new
    // request is needed, as the next lines show.
    EXPECT_EQ(s.writes, 0);
    s.progress().SetLevel(10);
    s.Frame();
    EXPECT_EQ(s.writes, 1);
}

// The saves module's start-up hook over option lists of the given build, as the debug module binds them.
struct SwitchHook {
    // The router takes references to the three option lists, so they are declared before it. The
    // hook comes last: Inject gives it the switch and the router, and Prepare then adds the
    // option, so a SwitchHook is ready once constructed.
    explicit SwitchHook(SavesApp& s, Corvid::AppEnvironment environment)
        : runtime(environment), toggles(environment), invokables(environment),
          router(runtime, toggles, invokables, s.app.Container().Resolve<Platform::PreferenceStore>()) {
        hook.Inject(s.app.Container().Resolve<EnableSavesSwitch>(), router);
        hook.Prepare();
    }
    // Throws when the list is empty, as it is for a release environment, so that test looks at
    // Options() directly.
    Corvid::DebugOptions::ToggleOption& Switch() { return *toggles.Options().at(0); }

    Corvid::DebugOptions::RuntimeOptions runtime;
    Corvid::DebugOptions::ToggleOptions toggles;
    Corvid::DebugOptions::InvokableOptions invokables;
    Corvid::DebugOptions::DebugOptionsRouter router;
    EnableSavesOption hook;
};

TEST(SaveScheduling, EnableSavesSwitchBlocksWithDebugAndIsRestoredFromPreferences) {
    const Corvid::AppEnvironment debug{Corvid::BuildType::Debug, Corvid::PlatformType::Android};
    SavesApp s(debug);
    s.Start();
    SwitchHook first(s, debug);
    ASSERT_EQ(first.toggles.Options().size(), 1u);
    EXPECT_EQ(first.Switch().Name, "Enable saves");
    EXPECT_TRUE(first.Switch().Value) << "on by default";
    first.Switch().UpdateWith(false);
    // Start() has lifted the Initial blocker, so Debug is the whole list.
    EXPECT_EQ(s.context().SaveBlockers(), std::vector<SaveBlockingContext>{SaveBlockingContext::Debug});
    {
        LogCapture log;
        first.Switch().UpdateWith(true);
        first.Switch().UpdateWith(true);  // Debug no longer blocks: nothing changes, nothing is logged
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_FALSE(s.context().IsBlocked());
    first.Switch().UpdateWith(false);
    auto& prefs = s.app.Container().Resolve<Platform::PreferenceStore>();
    // The fallback of -1 differs from both switch states, so reading 0 proves that "off" was
    // really stored.
    EXPECT_EQ(prefs.GetInt("Enable saves", -1), 0);
    // A later launch of a development build starts with the stored state.
    SavesApp later(debug);
    // The stored state is put in by hand, and before the SwitchHook is built, because its
    // constructor runs Prepare and the option takes its value there.
    later.app.Container().Resolve<Platform::PreferenceStore>().SetInt("Enable saves", 0);
    SwitchHook restored(later, debug);
    EXPECT_FALSE(restored.Switch().Value);
    // This app was not started, so Initial blocks it as well; the check has to ask for Debug by
    // name.
    EXPECT_TRUE(later.context().IsBlockedBy(SaveBlockingContext::Debug));
}

TEST(SaveScheduling, ReleaseBuildDoesNotRestoreTheDebugSwitch) {
    SavesApp s;
    s.app.Container().Resolve<Platform::PreferenceStore>().SetInt("Enable saves", 0);
    s.Start();
    // The stored 0 would block saving if it were applied. A default environment gets no option at
    // all, so nothing picks the value up.
    SwitchHook hook(s, Corvid::AppEnvironment{});
    EXPECT_TRUE(hook.toggles.Options().empty());
    EXPECT_FALSE(s.context().IsBlocked());
}

// A container with the saves module and no debug panel: the hook finds no option router and the
// start-up goes on past it.
TEST(SaveScheduling, WithoutTheDebugPanelsModuleTheSwitchHookAddsNothingAndThrowsNothing) {
    SavesApp s({Corvid::BuildType::Debug, Corvid::PlatformType::Android});
    EnableSavesOption hook;
    hook.InjectFrom(s.app.Container());
    EXPECT_NO_THROW(hook.Prepare());
    // Again without Start(), so IsBlocked() would be true because of Initial and would say nothing
    // about the switch.
    EXPECT_FALSE(s.context().IsBlockedBy(SaveBlockingContext::Debug));
}

// A packer whose first pack waits until the test lets it go.
class GatedPacker final : public ISavePacker {
public:
    // Keeps a reference, so the real packer must outlive this one.
    explicit GatedPacker(const ISavePacker& real) : real(real) {}
    std::optional<SaveJson> Unpack(const std::optional<SaveBytes>& raw) const override { return real.Unpack(raw); }
    SaveBytes Pack(const SaveJson& json) const override {
        // fetch_add returns the count before the call, so the first caller alone sees 0 and stops
        // at the gate. It opens `started` before it waits, which tells the test that a save is in
        // flight. The counter is atomic because packing runs on pool threads while the test reads
        // it.
        if (calls.fetch_add(1) == 0) {
            started.count_down();
            release.wait();
        }
        return real.Pack(json);
    }
    const ISavePacker& real;
    // Mutable because Pack is const and still has to count calls and move the latches.
    mutable std::atomic<int> calls{0};
    mutable std::latch started{1};
    mutable std::latch release{1};
};

// A slow disk: while one save is in flight, every newer request replaces the one waiting, so the
// next write is of the newest state and nothing queues behind the disk.
TEST(SaveWorkerOrder, RequestsDuringAWriteReplaceTheWaitingOneAndOnlyTheNewestIsWritten) {
    Testing::TestEngine test;
    Codec codec;
    GatedPacker packer(codec.packer);
    // Both channels are local workers over one folder, so no real remote storage is needed.
    LocalSaveWorker local(test.DataPath()), remote(test.DataPath());
    Platform::ImmediateStorageSync immediate;
    std::vector<std::pair<std::uint64_t, bool>> written;
    {
        SaveChannels channels{local, remote};
        SaveWorker worker(channels, packer, codec.parser, test.Engine().Workers(), test.Engine().Dispatcher(), immediate);
        worker.Written().Subscribe([&](std::uint64_t seq, bool ok) { written.push_back({seq, ok}); }).Release();
        worker.Write(SaveData::Local(std::make_shared<SaveModel>(SampleModel(1))));
        // Without this wait, level 2 could replace level 1 before a pool thread picked it up, and
        // the first write would no longer be number 1.
        packer.started.wait();  // the first save is in flight and stays there
        for (int level = 2; level <= 30; ++level)
            worker.Write(SaveData::Local(std::make_shared<SaveModel>(SampleModel(level))));
        // Must come before WaitIdle, which would otherwise wait on a pack that cannot finish.
        packer.release.count_down();
        worker.WaitIdle();
        // Runs what the pool posted back to the dispatcher, so the results below are in place.
        test.Step();
        EXPECT_EQ(packer.calls.load(), 2) << "one save in flight, one waiting: nothing else is packed";
        auto onDisk = worker.OnDisk();
        ASSERT_TRUE(onDisk.lastConfirmed);
        EXPECT_EQ(onDisk.lastConfirmed->Get<ProgressSave>()->level, 30);
        EXPECT_FALSE(onDisk.lastWriteFailed);
    }
    auto read = codec.pipeline.GetSaveModelAsync(local, std::nullopt).Get();
    EXPECT_EQ(read.SaveModel->Get<ProgressSave>()->level, 30);
    // Sequence numbers count the requests, so here they match the levels. Requests 2 to 29 were
    // replaced while waiting and are not reported, not even as failures.
    EXPECT_EQ(written, (std::vector<std::pair<std::uint64_t, bool>>{{1, true}, {30, true}}));
}

TEST(SaveWorkerOrder, ConcurrentWritesLeaveAFileOfTheNewestState) {
    Testing::TestEngine test;
    Codec codec;
    LocalSaveWorker local(test.DataPath()), remote(test.DataPath());
    Platform::ImmediateStorageSync immediate;
    SaveChannels channels{local, remote};
    SaveWorker worker(channels, codec.packer, codec.parser, test.Engine().Workers(), test.Engine().Dispatcher(), immediate);
    // With no gate, how many of the 40 saves reach the disk depends on timing. The test therefore
    // checks the final file and not the number of writes.
    for (int level = 1; level <= 40; ++level) worker.Write(SaveData::Local(std::make_shared<SaveModel>(SampleModel(level))));
    worker.WaitIdle();
    EXPECT_EQ(codec.pipeline.GetSaveModelAsync(local, std::nullopt).Get().SaveModel->Get<ProgressSave>()->level, 40);
}

// The browser's storage: a sync completes when the test says, as the page's IndexedDB copy would.
class HeldStorageSync final : public Platform::IStorageSync {
public:
    // Keeps the callback unanswered, so a save stays unconfirmed until Complete is called.
    void Sync(std::function<void(bool)> done) override { held.push_back(std::move(done)); }
    void Complete(bool ok) {
        // The list is moved out first, so a callback that asks for another sync adds to a fresh
        // `held` and does not disturb this loop. The clear makes the moved-from vector certainly
        // empty.
        auto answered = std::move(held);
        held.clear();
        for (auto& done : answered) done(ok);
    }
    std::vector<std::function<void(bool)>> held;
};

// "Written" is durable: a save on the files but not yet synced raises nothing, and a failed sync
// reports the save as not written even though both channels took it.
TEST(SaveWorkerOrder, WrittenWaitsForTheStorageSyncAndCarriesItsFailure) {
    Testing::TestEngine test;
    Codec codec;
    LocalSaveWorker local(test.DataPath()), remote(test.DataPath());
    HeldStorageSync storage;
    SaveChannels channels{local, remote};
    SaveWorker worker(channels, codec.packer, codec.parser, test.Engine().Workers(), test.Engine().Dispatcher(), storage);
    std::vector<std::pair<std::uint64_t, bool>> written;
    worker.Written().Subscribe([&](std::uint64_t seq, bool ok) { written.push_back({seq, ok}); }).Release();

    worker.Write(SaveData::Local(std::make_shared<SaveModel>(SampleModel(4))));
    worker.WaitIdle();
    test.Step();
    // A second frame gives a report that comes too early another chance to show up.
    test.Step();
    EXPECT_TRUE(written.empty()) << "the files are written but the storage has not confirmed them";
    // One save asks for one sync, although it goes to two channels.
    ASSERT_EQ(storage.held.size(), 1u);
    storage.Complete(true);
    // No step comes between Complete and this check: the report is raised from inside the sync's
    // callback. The number is 1 although the level is 4, because numbers count a worker's
    // requests.
    EXPECT_EQ(written, (std::vector<std::pair<std::uint64_t, bool>>{{1, true}}));

    worker.Write(SaveData::Local(std::make_shared<SaveModel>(SampleModel(5))));
    worker.WaitIdle();
    test.Step();
    storage.Complete(false);
    EXPECT_EQ(written, (std::vector<std::pair<std::uint64_t, bool>>{{1, true}, {2, false}}));

    // Two syncs in flight when the worker goes: they end later, and report to nobody.
    {
        SaveWorker gone(channels, codec.packer, codec.parser, test.Engine().Workers(), test.Engine().Dispatcher(), storage);
        // This worker starts its own numbering, so 100 is added to keep its reports apart: a stray
        // one would appear as 101 or 102.
        gone.Written().Subscribe([&](std::uint64_t seq, bool ok) { written.push_back({seq + 100, ok}); }).Release();
        for (int save = 6; save <= 7; ++save) {
            gone.Write(SaveData::Local(std::make_shared<SaveModel>(SampleModel(save))));
            // Finishing each save before the next one is requested keeps save 7 from replacing
            // save 6, so that two syncs are held.
            gone.WaitIdle();
            test.Step();
        }
        ASSERT_EQ(storage.held.size(), 2u);
    }
    // The worker was destroyed at the end of the block, but its callbacks are still held here.
    // Calling them must not reach into the dead worker, and `written` keeps the two entries from
    // the first one.
    storage.Complete(true);
    EXPECT_EQ(written.size(), 2u);
}

}  // namespace
