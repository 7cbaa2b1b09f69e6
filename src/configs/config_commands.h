#pragma once
// The two start-up steps of the configs module as the StartApp table names them, the clock of the
// fetch's time limit, and the two fetchers. The work behind each step is the module's own
// (config_startup.h), so the table needs neither the cache nor the filler.

#include <chrono>
#include <memory>
#include <stop_token>

#include "core/core.h"
#include "platform/async.h"

namespace Corvid::Configs {

class ConfigFetcher;

// The clock of the fetch's time limit. The program waits on engine time; tests complete it themselves.
// Once `stop` is requested the limit has nothing left to decide: it stops and never completes.
class IConfigWaitClock {
public:
    virtual ~IConfigWaitClock() = default;
    virtual Task<> Delay(std::chrono::milliseconds duration, std::stop_token stop) = 0;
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
class IConfigFetchStart {
public:
    virtual ~IConfigFetchStart() = default;
    virtual Task<> Start() = 0;
};

// Step 5 of StartApp: wait for the remote fetch at most five seconds, fill every record, then update
// the cache file without holding the sequence.
class IFetchedConfigsApply {
public:
    virtual ~IFetchedConfigsApply() = default;
    virtual Task<> Apply() = 0;
};

class InitConfigsFetchingCommand final : public Command {
public:
    explicit InitConfigsFetchingCommand(IConfigFetchStart& step) : step(step) {}

protected:
    Task<> Execute() override { return step.Start(); }

private:
    IConfigFetchStart& step;
};

class ApplyFetchedConfigsCommand final : public Command {
public:
    explicit ApplyFetchedConfigsCommand(IFetchedConfigsApply& step) : step(step) {}

protected:
    Task<> Execute() override { return step.Apply(); }

private:
    IFetchedConfigsApply& step;
};

}  // namespace Corvid::Configs
