// Start-up config work for the shipped configs: load "cache.dat", read the built-in texts, hand
// them to the remote fetcher (no remote source), and fill every config record of the program.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/modules.h"
#include "configs/config_cache.h"
#include "configs/config_sources.h"
#include "configs/configs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

using namespace Corvid::Configs;

struct DataFolder {
    // The random suffix gives each object its own folder, so two runs at once are unlikely to
    // share a cache file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("splotter-bench-configs-" + std::to_string(std::random_device{}()));
    DataFolder() { std::filesystem::create_directories(path); }
    ~DataFolder() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct NoEvents final : IAnalyticsWrapper {
    void SendEvent(const std::string&, const EventParameters&) override {}
};

// One launch's config work; returns the number of records filled.
size_t StartUpConfigs(const Platform::Resources& resources, Platform::PreferenceStore& prefs,
                      const std::filesystem::path& data, Platform::MainThreadDispatcher& dispatcher, bool save) {
    // The extractor, cache, worker and saver are built afresh on each call, so their construction
    // is part of what the benchmark measures.
    MetaExtractor extractor;
    VersionProvider versions(prefs, Platform::Application{});
    ConfigCache cache(extractor, versions);
    cache.Initialize();
    CacheIoWorker worker(data);
    CacheSaver saver(cache, worker);
    saver.Load().Get();

    ConfigFetcher local(Resources::ResourcesConfigs(resources).CreateWrapper());
    local.StartFetching();
    local.Wait();
    ConfigFetcher remote(std::make_unique<FirebaseRemoteConfigs::FirebaseRemoteConfigWrapper>(nullptr, dispatcher));
    // The remote fetcher's defaults are the pairs the local one has read, so the local fetch has
    // to be waited for first, and the defaults set before the remote fetch starts.
    remote.SetDefault(local.GetAllConfigPairs());
    remote.StartFetching();
    remote.WaitFor(Platform::Task<>()).Get();
    cache.SetProvider(&remote);

    NoEvents events;
    ConfigAnalyticsRouter router(extractor, cache, events);
    // The cache is handed over twice, as the first and the last argument, with the local fetcher
    // and the router between them.
    BackedUpConfigApplier applier(&cache, &local, &router, &cache);
    Parser parser;
    ConfigTypeFiller filler{ConfigPropertyFillerFactory(applier, parser)};
    size_t filled = 0;
    const auto records = Splotter::ProgramConfigRecords();
    for (auto& entry : records.Entries()) {
        filler.Fill(entry.create());
        ++filled;
    }
    // Saving comes after the filling. The timed launches pass false, so writing the file stays out
    // of their time.
    if (save) saver.Save().Get();
    return filled;
}

void BM_StartUpConfigWork(benchmark::State& state) {
    // Declared first and so destroyed last: the folder is removed after the preference store built
    // on its path is gone.
    DataFolder data;
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    Platform::PreferenceStore prefs(data.path);
    Platform::MainThreadDispatcher dispatcher;
    {
        // The first launch leaves the cache file the measured ones find; it must fill without errors.
        Platform::LogCapture log;
        StartUpConfigs(resources, prefs, data.path, dispatcher, true);
        // The first error text becomes the benchmark's error, and returning here keeps the timed
        // loop from running on a launch that did not fill properly.
        if (auto errors = log.Texts(Platform::LogLevel::Error); !errors.empty()) {
            state.SkipWithError(errors.front().c_str());
            return;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(StartUpConfigs(resources, prefs, data.path, dispatcher, false));
    // Counts the .json files under "Configs" once after the loop, outside the timing.
    state.counters["configs"] = static_cast<double>(resources.List("Configs", ".json").size());
}
BENCHMARK(BM_StartUpConfigWork)->Unit(benchmark::kMicrosecond);

// The background cache update that follows: encode and write "cache.dat" through ".tmp" and ".bak".
void BM_CacheSave(benchmark::State& state) {
    DataFolder data;
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    Platform::PreferenceStore prefs(data.path);
    Platform::MainThreadDispatcher dispatcher;
    // An untimed launch that saves, so the Load() below has a cache file to read. The cache and
    // saver built next belong to this function and are set up before the loop, which leaves Save()
    // alone in the timing.
    StartUpConfigs(resources, prefs, data.path, dispatcher, true);
    MetaExtractor extractor;
    VersionProvider versions(prefs, Platform::Application{});
    ConfigCache cache(extractor, versions);
    CacheIoWorker worker(data.path);
    CacheSaver saver(cache, worker);
    saver.Load().Get();
    for (auto _ : state) saver.Save().Get();
}
BENCHMARK(BM_CacheSave)->Unit(benchmark::kMicrosecond);

}  // namespace
