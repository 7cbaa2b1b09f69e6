#pragma once
// Config sources and the fetcher that holds one source's values in a key -> text table.
//
// The table is written twice at most: by SetDefault before the start, and once by the fetch's
// completion. The completion and the time limit of WaitFor race for the right to decide the run;
// one atomic claim settles it, so a fetch that loses to the time limit writes nothing, and the
// completion builds its table aside and swaps it in before publishing IsLoaded.

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/task.h"

namespace Corvid::Configs {

using Platform::Task;

// "<NEWLINE>" in a stored text stands for a line break (carriage return + line feed).
std::string ReplaceNewlineMarkers(std::string text);

class IConfigValueWrapper {
public:
    virtual ~IConfigValueWrapper() = default;
    virtual const std::string& StringValue() const = 0;
};

// A built-in value.
class SimpleValueWrapper final : public IConfigValueWrapper {
public:
    explicit SimpleValueWrapper(std::string text) : text(ReplaceNewlineMarkers(std::move(text))) {}
    const std::string& StringValue() const override { return text; }

private:
    std::string text;
};

// A remote value.
class ConfigValueWrapper final : public IConfigValueWrapper {
public:
    explicit ConfigValueWrapper(std::string text) : text(ReplaceNewlineMarkers(std::move(text))) {}
    const std::string& StringValue() const override { return text; }

private:
    std::string text;
};

// Access to one configuration source.
class IConfigServiceWrapper {
public:
    virtual ~IConfigServiceWrapper() = default;
    virtual Task<> FetchAsync() = 0;
    virtual bool ApplyFetched() = 0;
    virtual std::vector<std::string> GetKeys(const std::string& configNamespace) = 0;
    virtual std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key, const std::string& configNamespace) = 0;
    virtual void LogExceptionDetails(std::exception_ptr error) = 0;
};

// The read side the config binding uses.
class IConfigProvider {
public:
    virtual ~IConfigProvider() = default;
    virtual std::string GetConfigOf(const std::string& key) = 0;
    virtual std::string GetMultiConfigOf(const std::string& key) = 0;
};

// A key that no source has; carries the list of keys that exist.
class ConfigKeyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

using ConfigPairs = std::vector<std::pair<std::string, std::string>>;

class IConfigFetcher {
public:
    virtual ~IConfigFetcher() = default;
    virtual bool IsLoaded() const = 0;
    virtual IConfigServiceWrapper* ServiceWrapper() const = 0;
    virtual void SetServiceWrapper(std::unique_ptr<IConfigServiceWrapper> wrapper) = 0;
    virtual void StartFetching() = 0;
    virtual void SetDefault(const ConfigPairs& pairs) = 0;
    virtual Task<> WaitFor(Task<> delayTask) = 0;
    virtual void Wait() = 0;
    virtual Task<> WaitFetching() = 0;
    virtual void* GetProvider() = 0;  // not supported; always throws
    virtual ConfigPairs GetAllConfigPairs() const = 0;
};

enum class FetcherOrigin { Remote = 0, Local = 1 };

class ConfigFetcher final : public IConfigFetcher, public IConfigProvider {
public:
    ConfigFetcher() = default;
    explicit ConfigFetcher(std::unique_ptr<IConfigServiceWrapper> wrapper) : serviceWrapper(std::move(wrapper)) {}
    ~ConfigFetcher() override;

    bool IsLoaded() const override { return isLoaded.load(std::memory_order_acquire); }
    bool WasFetchingTimedOut() const { return claim.load(std::memory_order_acquire) == Claim::TimedOut; }
    IConfigServiceWrapper* ServiceWrapper() const override { return serviceWrapper.get(); }
    void SetServiceWrapper(std::unique_ptr<IConfigServiceWrapper> wrapper) override { serviceWrapper = std::move(wrapper); }

    void StartFetching() override;
    void SetDefault(const ConfigPairs& pairs) override;
    Task<> WaitFor(Task<> delayTask) override;
    void Wait() override;
    Task<> WaitFetching() override;
    void* GetProvider() override;
    ConfigPairs GetAllConfigPairs() const override;

    std::string GetConfigOf(const std::string& key) override;
    std::string GetMultiConfigOf(const std::string& key) override;

    // Whether the value for `key` (any key starting with it, for a multi-config) came from the
    // source itself rather than from the defaults. Readable once the fetch has ended.
    bool HasSourceValue(const std::string& key, bool useMultiConfig) const;

private:
    enum class Claim : int { Pending, Fetched, TimedOut };

    static Task<> RunCompletion(ConfigFetcher* self, std::shared_ptr<bool> alive, Task<> fetch,
                                Platform::CompletionSource<> ended);
    void OnFetchEnded(std::exception_ptr error);
    void OnDelayEnded();
    void SetIsLoaded(bool value);
    void RequireReadable() const;

    // Handlers run on the main thread; this tells one that runs after the fetcher is gone to do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Task<> fetchingTask;
    bool wasProvidedWithDefaultValues = false;
    bool wasStarted = false;
    ConfigPairs configs;  // keys lower-cased, insertion order
    std::vector<std::string> sourceKeys;  // lower-cased keys the source delivered, published with the table
    std::atomic<bool> isLoaded{false};
    std::atomic<Claim> claim{Claim::Pending};
    std::unique_ptr<IConfigServiceWrapper> serviceWrapper;
};

}  // namespace Corvid::Configs
