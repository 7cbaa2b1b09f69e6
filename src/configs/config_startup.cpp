#include "configs/config_startup.h"

#include "platform/async.h"
#include "platform/log.h"

namespace Corvid::Configs {

using Platform::Log;

Task<> EngineWaitClock::Delay(std::chrono::milliseconds duration, std::stop_token stop) {
    return frames.Limit(duration, std::move(stop));
}

Task<> ConfigFetchStart::Start() {
    co_await cacheSaver.Load();
    auto& local = fetchers.Local();
    auto& remote = fetchers.Remote();
    local.StartFetching();
    local.Wait();
    remote.SetDefault(local.GetAllConfigPairs());
    remote.StartFetching();
}

Task<> FetchedConfigsApply::Apply() {
    bool areConfigsLoaded = false;
    auto& remote = fetchers.Remote();
    std::stop_source limit;
    try {
        {
            // The fetch completes on its own thread: until it is back here, frames wait for it.
            auto fetchOut = frames.ExpectPost();
            co_await remote.WaitFor(clock.Delay(WaitLimit, limit.get_token()));
            co_await frames.ToMainThread();
        }
        areConfigsLoaded = remote.IsLoaded();
        for (auto& record : configurables.Configurables()) filler.Fill(record);
    } catch (const std::exception& e) {
        Log::Error(DescribeException(e));
    }
    limit.request_stop();  // the wait is over either way: nothing may keep checking the time
    // Not awaited: the sequence goes on while a late fetch is still out.
    UpdateCache(areConfigsLoaded, remote, LateConfigTrial(cache, fetchers.Local(), configurables), cacheSaver, frames);
}

namespace {

// The cache in front of a late fetch's values, as the primary source of a trial fill.
class LateValuesThroughCache final : public IConfigProvider {
public:
    LateValuesThroughCache(ConfigCache& cache, ConfigTable& late) : cache(cache), late(late) {}
    std::string GetConfigOf(const std::string& key) override { return cache.GetOrUpdateConfigFrom(late, key, false); }
    std::string GetMultiConfigOf(const std::string& key) override { return cache.GetOrUpdateConfigFrom(late, key, true); }

private:
    ConfigCache& cache;
    ConfigTable& late;
};

}  // namespace

void LateConfigTrial::Run(ConfigTable& lateValues) const {
    LateValuesThroughCache primary(*cache, lateValues);
    BackedUpConfigApplier applier(&primary, builtIn, nullptr, cache);
    Parser parser;
    ConfigTypeFiller filler{ConfigPropertyFillerFactory(applier, parser)};
    for (auto& record : configurables->CreateBlankCopies()) filler.Fill(record);
}

// `frames` is a copy: the update may outlive the command and its container.
Task<> UpdateCache(bool areConfigsLoaded, ConfigFetcher& remote, LateConfigTrial trial, ICacheSaver& saver,
                   Platform::AsyncClock frames) {
    try {
        // Taken now: the save below may finish during shutdown, when the fetcher is gone.
        auto fetching = areConfigsLoaded ? Task<>::Completed() : remote.WaitFetching();
        // Saved at once in either case: what this run dropped stays dropped even if a late fetch never ends.
        co_await saver.Save();
        if (areConfigsLoaded) co_return;
        co_await fetching;
        co_await frames.ToMainThread();
        auto* late = remote.LateValues();
        if (!late) co_return;
        Log::Info("Remote configs arrived after the time limit: trying them for the next launch");
        trial.Run(*late);
        co_await saver.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("Config cache update failed: ") + DescribeException(e));
    }
}

}  // namespace Corvid::Configs
