#pragma once
// The work behind the configs' two start-up steps (config_commands.h names them for the StartApp
// table): the engine's clock for the time limit, the fetch start, the apply, and the cache update
// that a fetch later than the limit may still feed for the next launch.

#include <chrono>
#include <stop_token>

#include "configs/config_binding.h"
#include "configs/config_cache.h"
#include "configs/config_commands.h"
#include "configs/config_fetcher.h"
#include "core/core.h"
#include "platform/async.h"

namespace Corvid::Configs {

// Unscaled engine time, counted in frames on a fixed step. The command expects the fetch's post while
// it waits, so no frame is shorter in real time than its step: the fetch gets the limit's real time.
class EngineWaitClock final : public IConfigWaitClock {
public:
    explicit EngineWaitClock(const Platform::AsyncClock& frames) : frames(frames) {}
    Task<> Delay(std::chrono::milliseconds duration, std::stop_token stop) override;

private:
    Platform::AsyncClock frames;
};

// Step 2 of StartApp.
class ConfigFetchStart final : public IConfigFetchStart {
public:
    ConfigFetchStart(ConfigFetchers& fetchers, ICacheSaver& cacheSaver) : fetchers(fetchers), cacheSaver(cacheSaver) {}
    Task<> Start() override;

private:
    ConfigFetchers& fetchers;
    ICacheSaver& cacheSaver;
};

// Tries the values of a fetch that came too late for this run on blank copies of the records,
// through the cache and its rules: what would have applied is kept for the next launch, what would
// not is not; the records in use are not touched and no A/B event is sent.
class LateConfigTrial {
public:
    LateConfigTrial(ConfigCache& cache, IConfigProvider& builtIn, IConfigurableProvider& configurables)
        : cache(&cache), builtIn(&builtIn), configurables(&configurables) {}
    void Run(ConfigTable& lateValues) const;

private:
    ConfigCache* cache;
    IConfigProvider* builtIn;
    IConfigurableProvider* configurables;
};

// Step 5 of StartApp, waiting at most WaitLimit.
class FetchedConfigsApply final : public IFetchedConfigsApply {
public:
    static constexpr std::chrono::milliseconds WaitLimit{5000};

    FetchedConfigsApply(ConfigFetchers& fetchers, ConfigTypeFiller& filler, IConfigurableProvider& configurables,
                        ICacheSaver& cacheSaver, ConfigCache& cache, IConfigWaitClock& clock,
                        const Platform::AsyncClock& frames)
        : fetchers(fetchers), filler(filler), configurables(configurables), cacheSaver(cacheSaver), cache(cache),
          clock(clock), frames(frames) {}
    Task<> Apply() override;

private:
    ConfigFetchers& fetchers;
    ConfigTypeFiller& filler;
    IConfigurableProvider& configurables;
    ICacheSaver& cacheSaver;
    ConfigCache& cache;
    IConfigWaitClock& clock;
    const Platform::AsyncClock& frames;
};

// The cache update after applying: save what this run applied; when the fetch did not make it in
// time, wait for it to end, try what it delivered (LateConfigTrial) and save again.
Task<> UpdateCache(bool areConfigsLoaded, ConfigFetcher& remote, LateConfigTrial trial, ICacheSaver& saver,
                   Platform::AsyncClock frames);

}  // namespace Corvid::Configs
