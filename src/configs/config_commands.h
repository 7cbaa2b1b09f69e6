#pragma once
// The two start-up steps of the configs module, and the time limit they wait with.

#include <chrono>
#include <memory>
#include <stop_token>

#include "configs/config_binding.h"
#include "configs/config_cache.h"
#include "configs/config_fetcher.h"
#include "core/core.h"
#include "platform/async.h"

namespace Corvid::Configs {

// The clock of the fetch's time limit. The program waits on engine time; tests complete it themselves.
// Once `stop` is requested the limit has nothing left to decide: it stops and never completes.
class IConfigWaitClock {
public:
    virtual ~IConfigWaitClock() = default;
    virtual Task<> Delay(std::chrono::milliseconds duration, std::stop_token stop) = 0;
};

// Unscaled engine time, counted in frames on a fixed step. The command expects the fetch's post while
// it waits, so no frame is shorter in real time than its step: the fetch gets the limit's real time.
class EngineWaitClock final : public IConfigWaitClock {
public:
    explicit EngineWaitClock(const Platform::AsyncClock& frames) : frames(frames) {}
    Task<> Delay(std::chrono::milliseconds duration, std::stop_token stop) override;

private:
    Platform::AsyncClock frames;
};

// The two fetchers, as FetcherOrigin names them: built-in values (Local) and the main source (Remote).
struct ConfigFetchers {
    std::shared_ptr<ConfigFetcher> local;
    std::shared_ptr<ConfigFetcher> remote;
    ConfigFetcher& Local() const { return *local; }
    ConfigFetcher& Remote() const { return *remote; }
};

// Step 2 of StartApp: load the cache, read the built-in values, hand them to the remote fetcher as
// defaults and start the remote fetch without waiting for it.
class InitConfigsFetchingCommand final : public Command {
public:
    InitConfigsFetchingCommand(ConfigFetchers& fetchers, ICacheSaver& cacheSaver)
        : fetchers(fetchers), cacheSaver(cacheSaver) {}

protected:
    Task<> Execute() override;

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

// Step 5 of StartApp: wait for the remote fetch at most WaitLimit, fill every record, then update
// the cache file without holding the sequence.
class ApplyFetchedConfigsCommand final : public Command {
public:
    static constexpr std::chrono::milliseconds WaitLimit{5000};

    ApplyFetchedConfigsCommand(ConfigFetchers& fetchers, ConfigTypeFiller& filler, IConfigurableProvider& configurables,
                               ICacheSaver& cacheSaver, ConfigCache& cache, IConfigWaitClock& clock,
                               const Platform::AsyncClock& frames)
        : fetchers(fetchers), filler(filler), configurables(configurables), cacheSaver(cacheSaver), cache(cache),
          clock(clock), frames(frames) {}

protected:
    Task<> Execute() override;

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
