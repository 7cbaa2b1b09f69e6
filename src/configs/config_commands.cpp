/*
 * Runs the config steps of start-up. One command loads the kept cache, hands the local values to
 * the remote fetcher as defaults and starts the remote fetch; the other waits for that fetch
 * within a limit, fills the configurables and starts the cache update. The update runs on its own
 * and waits for a late fetch before saving.
 */
#include "configs/config_commands.h"

#include "platform/async/async_tools.h"
#include "platform/log/log.h"

namespace Corvid::Configs {

using Platform::Log;

Task<> SteadyWaitClock::Delay(std::chrono::milliseconds duration, std::stop_token stop) {
    return Platform::AsyncTools::WallClockDelay(duration, std::move(stop));
}

Task<> InitConfigsFetchingCommand::Execute() {
    // Loading replaces the cache's whole table, so it has to finish before fetching starts.
    co_await cacheSaver.Load();
    auto& local = fetchers.Local();
    auto& remote = fetchers.Remote();
    local.StartFetching();
    local.Wait();
    remote.SetDefault(local.GetAllConfigPairs());
    remote.StartFetching();
}

Task<> ApplyFetchedConfigsCommand::Execute() {
    bool areConfigsLoaded = false;
    auto& remote = fetchers.Remote();
    std::stop_source limit;
    try {
        co_await remote.WaitFor(clock.Delay(WaitLimit, limit.get_token()));
        co_await Platform::AsyncTools::ToMainThread();
        areConfigsLoaded = remote.IsLoaded();
        for (auto& record : configurables.Configurables()) filler.Fill(record);
    } catch (const std::exception& e) {
        Log::Error(DescribeException(e));
    }
    limit.request_stop();  // the wait is over either way: nothing may keep checking the time
    // Not awaited: the sequence goes on while a late fetch is still out.
    UpdateCache(areConfigsLoaded, remote, cache, cacheSaver);
}

// The caller does not await this, so the referenced objects must outlive the task, and failures
// are caught and logged here.
Task<> UpdateCache(bool areConfigsLoaded, IConfigFetcher& remote, IConfigCache& cache, ICacheSaver& saver) {
    try {
        if (!areConfigsLoaded) {
            co_await remote.WaitFetching();
            co_await Platform::AsyncTools::ToMainThread();
            auto* wrapper = remote.ServiceWrapper();
            for (auto& key : wrapper ? wrapper->GetKeys("") : std::vector<std::string>{}) {
                try {
                    cache.GetOrUpdateConfig(key, false);
                } catch (const std::exception& e) {
                    // One failing key is logged and passed over; the remaining keys and the save
                    // still go ahead.
                    Log::Error(DescribeException(e));
                }
            }
        }
        co_await saver.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("Config cache update failed: ") + DescribeException(e));
    }
}

}  // namespace Corvid::Configs
