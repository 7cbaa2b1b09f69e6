// Saves: the main-thread cost of a save request, and pack + write of a typical save against the floor
// of raw AES-128-CBC plus an fsync'ed write of the same bytes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "saves/bson.h"
#include "saves/local_save_worker.h"
#include "saves/model.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"
#include "saves/save_worker.h"
#include "saves/saveables.h"
#include "saves/saves.h"
#include "support/harness.h"
#include "smoke.h"

namespace {

using namespace Corvid::Saves;

// Seven records shaped like the game's: level, attempts, player, score, wallet, ads, notifications.
struct LevelRecord final : ISaveComponent {
    static constexpr const char* SaveName = "LevelSave";
    int Level = 37;
};
CORVID_SAVE_FIELDS(LevelRecord, Level)
struct AttemptRecord final : ISaveComponent {
    static constexpr const char* SaveName = "LastAttemptSave";
    int LevelNumber = 37;
    int Attempt = 4;
    SaveTime Started = UtcNow();
};
CORVID_SAVE_FIELDS(AttemptRecord, LevelNumber, Attempt, Started)
struct PlayerRecord final : ISaveComponent {
    static constexpr const char* SaveName = "PlayerData";
    std::vector<std::string> Unlocked{"red", "green", "blue", "yellow", "purple", "orange"};
    bool MixUnlocked = true;
};
CORVID_SAVE_FIELDS(PlayerRecord, Unlocked, MixUnlocked)
struct ScoreRecord final : ISaveComponent {
    static constexpr const char* SaveName = "Score";
    long long Best = 1234567;
    long long Run = 4321;
};
CORVID_SAVE_FIELDS(ScoreRecord, Best, Run)
struct WalletRecord final : ISaveComponent {
    static constexpr const char* SaveName = "Wallet";
    std::map<std::string, long long> Amounts{{"Soft", 15300}, {"Hard", 12}};
    std::vector<std::string> History{"level_reward", "level_reward", "shop", "daily"};
};
CORVID_SAVE_FIELDS(WalletRecord, Amounts, History)
struct AdsRecord final : ISaveComponent {
    static constexpr const char* SaveName = "Ads";
    bool AdsDisabled = false;
    int InterstitialsShown = 88;
};
CORVID_SAVE_FIELDS(AdsRecord, AdsDisabled, InterstitialsShown)
struct NotificationsRecord final : ISaveComponent {
    static constexpr const char* SaveName = "NotificationsSave";
    std::vector<SaveTime> Pending{UtcNow(), UtcNow(), UtcNow()};
    std::vector<std::string> Ids{"retention_1", "retention_2", "retention_3"};
};
CORVID_SAVE_FIELDS(NotificationsRecord, Pending, Ids)

template <SaveRecord T>
class Keeper final : public SaveableComponent<T> {
public:
    explicit Keeper(SaveableDependencies& saves) : SaveableComponent<T>(saves) {}
    T Serialize() override { return state; }
    void Deserialize(const T& save, SaveTime) override { state = save; }
    T state;
};

Corvid::AutoInstalledModules BenchModules() {
    return Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<SavesInstaller>().Add([] {
        auto module = std::make_unique<Testing::FakeModule>();
        module->install = [](Corvid::AppContainer& c) {
            c.Bind<Keeper<LevelRecord>>().AsSingle();
            c.Bind<Keeper<AttemptRecord>>().AsSingle();
            c.Bind<Keeper<PlayerRecord>>().AsSingle();
            c.Bind<Keeper<ScoreRecord>>().AsSingle();
            c.Bind<Keeper<WalletRecord>>().AsSingle();
            c.Bind<Keeper<AdsRecord>>().AsSingle();
            c.Bind<Keeper<NotificationsRecord>>().AsSingle();
            c.BindSignalToCommand<Corvid::StartApp>().To<StartProcessingSavesCommand>().To<WaitAndApplySaveCommand>().To<TryUnblockSavesCommand>();
        };
        return module;
    });
}

// What the main thread does for one save: the request, building the save from every component at the
// end of the frame, and handing it to the worker. The worker's own time is not counted. Time is wall
// time; main_cpu_us is the main thread's own CPU time, which a busy machine's scheduling does not inflate.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_SaveRequestMainThread(benchmark::State& state) {
    Testing::TestApp app(BenchModules());
    app.Bus().Fire(Corvid::StartApp{});
    auto& c = app.Container();
    auto& scheduler = c.Resolve<ISaveScheduler>();
    auto& saver = c.Resolve<ISaver>();
    auto& worker = c.Resolve<SaveWorker>();
    double cpu = 0;
    for (auto _ : state) {
        auto cpuStart = ThreadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        scheduler.ScheduleSave();
        worker.Write(saver.CreateSave());
        auto end = std::chrono::steady_clock::now();
        cpu += ThreadCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Saves are a frame apart at the least: the pool is idle again before the next request.
        worker.WaitIdle();
        app.Engine().Workers().WaitIdle();
        app.Engine().Dispatcher().RunPending();
    }
    state.counters["main_cpu_us"] = cpu / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_SaveRequestMainThread)->UseManualTime()->Iterations(Bench::Iterations(2000))->Unit(benchmark::kMicrosecond);

struct Typical {
    Testing::TempDir dir;
    SaveRecordRegistry records;
    Serialization serialization{8, 8};
    SaveKeyMaterial key{std::vector<std::uint8_t>(32, 7), std::vector<std::uint8_t>(8, 3)};
    SavePacker packer{key};
    SaveParser parser{records, serialization};
    LocalSaveWorker file{dir.Path()};
    SaveModel model;

    Typical() {
        records.Register<LevelRecord>();
        records.Register<AttemptRecord>();
        records.Register<PlayerRecord>();
        records.Register<ScoreRecord>();
        records.Register<WalletRecord>();
        records.Register<AdsRecord>();
        records.Register<NotificationsRecord>();
        model.Header = {UtcNow(), 8};
        model.Components = {std::make_shared<LevelRecord>(), std::make_shared<AttemptRecord>(),
                            std::make_shared<PlayerRecord>(), std::make_shared<ScoreRecord>(),
                            std::make_shared<WalletRecord>(), std::make_shared<AdsRecord>(),
                            std::make_shared<NotificationsRecord>()};
    }
    size_t BsonSize() const { return EncodeBson(parser.ToJson(model)).size(); }
};

void BM_PackAndWriteTypicalSave(benchmark::State& state) {
    Typical t;
    for (auto _ : state) {
        auto raw = t.packer.Pack(t.parser.ToJson(t.model));
        if (!t.file.Write(raw, std::nullopt).Get()) state.SkipWithError("write failed");
    }
    state.counters["bson_bytes"] = static_cast<double>(t.BsonSize());
}
BENCHMARK(BM_PackAndWriteTypicalSave)->Unit(benchmark::kMicrosecond);

// The floor: AES-128-CBC of the same number of bytes, then write + fsync of the result.
void BM_FloorAesPlusFsyncedWrite(benchmark::State& state) {
    Typical t;
    std::vector<std::uint8_t> plain(t.BsonSize(), 0x5A);
    std::array<std::uint8_t, 16> key{}, iv{};
    auto path = t.dir.Path() / "floor.dat";
    for (auto _ : state) {
        auto cipher = EncryptAes128Cbc(key, iv, plain.data(), plain.size());
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, cipher.data(), cipher.size()) != static_cast<ssize_t>(cipher.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
}
BENCHMARK(BM_FloorAesPlusFsyncedWrite)->Unit(benchmark::kMicrosecond);

// The floor of a durable replace: the same, written beside the file, renamed over it, folder synced.
void BM_FloorAesPlusDurableReplace(benchmark::State& state) {
    Typical t;
    std::vector<std::uint8_t> plain(t.BsonSize(), 0x5A);
    std::array<std::uint8_t, 16> key{}, iv{};
    auto path = t.dir.Path() / "floor.dat";
    auto tmp = t.dir.Path() / "floor.dat.tmp";
    for (auto _ : state) {
        auto cipher = EncryptAes128Cbc(key, iv, plain.data(), plain.size());
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, cipher.data(), cipher.size()) != static_cast<ssize_t>(cipher.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
        int dir = ::open(t.dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (::rename(tmp.c_str(), path.c_str()) != 0 || ::fsync(dir) != 0) state.SkipWithError("replace failed");
        ::close(dir);
    }
}
BENCHMARK(BM_FloorAesPlusDurableReplace)->Unit(benchmark::kMicrosecond);

// The CPU part alone (JSON, BSON, AES with a fresh IV), to see where pack + write spends its time.
void BM_PackTypicalSave(benchmark::State& state) {
    Typical t;
    for (auto _ : state) benchmark::DoNotOptimize(t.packer.Pack(t.parser.ToJson(t.model)));
}
BENCHMARK(BM_PackTypicalSave)->Unit(benchmark::kMicrosecond);

}  // namespace
