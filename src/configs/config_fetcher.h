#pragma once
// Config sources and the fetcher that holds one source's values in a key -> text table.
//
// The table is written twice at most: by SetDefault before the start, and once by the fetch's
// completion. The completion and the time limit of WaitFor race for the right to decide the run;
// one atomic claim settles it, so a fetch that loses to the time limit writes nothing the run reads
// (its values are kept aside for the cache), and the completion builds its table aside and swaps it
// in before publishing IsLoaded.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/async.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Task;

// "<NEWLINE>" in a stored text stands for a line break (carriage return + line feed).
std::string ReplaceNewlineMarkers(std::string text);

class IConfigValueWrapper {
public:
    virtual ~IConfigValueWrapper() = default;
    virtual const std::string& StringValue() const = 0;
};

// A config value's text, "<NEWLINE>" markers already replaced. Built-in and remote values behave
// alike; the two names only say where a value came from.
class TextValueWrapper final : public IConfigValueWrapper {
public:
    explicit TextValueWrapper(std::string text) : text(ReplaceNewlineMarkers(std::move(text))) {}
    const std::string& StringValue() const override { return text; }

private:
    std::string text;
};
using SimpleValueWrapper = TextValueWrapper;  // a built-in value
using ConfigValueWrapper = TextValueWrapper;  // a remote value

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

// Told, once a record has settled, whether the primary source's value for a key stayed applied, so
// that only values that applied without error are kept.
class IConfigApplyListener {
public:
    virtual ~IConfigApplyListener() = default;
    virtual void OnApplied(const std::string& key, bool useMultiConfig) = 0;
    virtual void OnRejected(const std::string& key, bool useMultiConfig) = 0;
};

// A key that no source has; carries the list of keys that exist.
class ConfigKeyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

using ConfigPairs = std::vector<std::pair<std::string, std::string>>;

// What the config cache reads fresh values from: besides the values, which keys make up a
// multi-config and which values the source itself delivered (rather than the defaults it serves).
class IConfigCacheSource : public IConfigProvider {
public:
    virtual std::vector<std::string> GetKeysWithPrefix(const std::string& prefix) = 0;  // table order
    virtual bool HasSourceValue(const std::string& key) = 0;
};

// One piece of a multi-config: the key it is stored under and its text.
struct ConfigPiece {
    std::string key;
    std::string text;
};

// The JSON arrays of `pieces` joined into one array text. Blank pieces add nothing; a piece that is
// not a JSON array is logged and left out, so the result is always a JSON array. `used`, when
// given, receives the keys of the pieces that went in.
std::string JoinArrayPieces(const std::vector<ConfigPiece>& pieces, const std::string& multiKey,
                            std::vector<std::string>* used = nullptr);

// Key -> text in insertion order, keys lower-cased, indexed so that a document of many keys is
// handled in linear time. Overwriting a key keeps its place.
class ConfigTable final : public IConfigCacheSource {
public:
    void Set(const std::string& key, std::string value, bool fromSource = false);
    const std::string* Find(const std::string& key) const;
    const ConfigPairs& Pairs() const { return pairs; }

    std::string GetConfigOf(const std::string& key) override;  // ConfigKeyNotFound lists the keys
    std::string GetMultiConfigOf(const std::string& key) override;
    std::vector<std::string> GetKeysWithPrefix(const std::string& prefix) override;
    bool HasSourceValue(const std::string& key) override;

private:
    ConfigPairs pairs;
    std::unordered_map<std::string, std::size_t> index;  // lower-cased key -> position in pairs
    std::unordered_set<std::string> sourceKeys;          // lower-cased keys the source delivered
};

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

class ConfigFetcher final : public IConfigFetcher, public IConfigCacheSource {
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
    std::vector<std::string> GetKeysWithPrefix(const std::string& prefix) override;
    // Whether the value for `key` came from the source itself rather than from the defaults.
    bool HasSourceValue(const std::string& key) override;

    // The values of a fetch that ended after the time limit: never this run's values, but the
    // defaults overlaid with what the source delivered, for the cache to keep for the next launch.
    // Absent until such a fetch has ended (on the main thread).
    ConfigTable* LateValues() { return late ? &*late : nullptr; }

private:
    enum class Claim : int { Pending, Fetched, TimedOut };

    static Task<> RunCompletion(ConfigFetcher* self, Platform::Lifetime::Token fetcher, Task<> fetch,
                                Platform::CompletionSource<> ended);
    void OnFetchEnded(std::exception_ptr error);
    void OnDelayEnded();
    void SetIsLoaded(bool value);
    void RequireReadable() const;

    Task<> fetchingTask;
    bool wasProvidedWithDefaultValues = false;
    bool wasStarted = false;
    // Overlays what the source delivers on a copy of the defaults.
    ConfigTable ReadSource() const;

    ConfigTable configs;               // published with IsLoaded
    std::optional<ConfigTable> late;   // a fetch that lost to the time limit
    std::atomic<bool> isLoaded{false};
    std::atomic<Claim> claim{Claim::Pending};
    std::unique_ptr<IConfigServiceWrapper> serviceWrapper;
    // Handlers run on the main thread; this tells one that runs after the fetcher is gone to do nothing.
    // Last member, and ended first thing in the destructor, before the source goes.
    Platform::Lifetime lifetime;
};

}  // namespace Corvid::Configs
