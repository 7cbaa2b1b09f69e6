#pragma once
// The config cache: the last value taken for each key with its meta, kept between launches in
// "cache.dat", and the rule chain that decides key by key whether a fresh value replaces it.

#include <compare>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "configs/config_fetcher.h"
#include "platform/async.h"
#include "platform/di.h"

namespace Platform {
class Application;
class PreferenceStore;
struct DataFolder;
}

namespace Corvid::Configs {

// The meta block of one value ("_meta": {...} in front of the config text).
struct ConfigMeta {
    std::optional<std::string> type = "forever";  // "forever", "single_version", "concrete_version", "every_time"
    int priority = 0;                             // a higher priority replaces a lower one
    std::optional<std::string> appVersion;        // the version a "concrete_version" value is meant for
    std::optional<std::string> abTestName;        // the A/B test that produced the value
    std::optional<std::string> abVariant;         // its variant
};

// One cache entry: the meta and the config text without its meta block.
struct Config {
    ConfigMeta meta;
    std::string value;
};

// The persisted cache: key -> entry, in table order.
struct CacheSave {
    std::vector<std::pair<std::string, Config>> configs;
};

struct AppVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    auto operator<=>(const AppVersion&) const = default;
};

class IVersionProvider {
public:
    virtual ~IVersionProvider() = default;
    virtual AppVersion CurrentVersion() const = 0;
    virtual bool IsNewVersion() const = 0;
    virtual AppVersion ParseVersionString(const std::string& text) const = 0;
};

// Remembers the last application version seen under the preference "_version".
class VersionProvider final : public IVersionProvider {
public:
    static constexpr const char* Key = "_version";
    // Compares the application's version with the stored one and stores it: the whole run sees the same answer.
    VersionProvider(Platform::PreferenceStore& prefs, const Platform::Application& app);
    AppVersion CurrentVersion() const override { return current; }
    bool IsNewVersion() const override { return isNewVersion; }
    AppVersion ParseVersionString(const std::string& text) const override { return Parse(text); }
    static AppVersion Parse(const std::string& text);

private:
    AppVersion current;
    bool isNewVersion = false;
};

class IMetaExtractor {
public:
    virtual ~IMetaExtractor() = default;
    virtual Config SplitConfig(const std::string& text) const = 0;
};

// Cuts the first "_meta" object out of a text; throws "Could not extract meta. ..." when unclosed.
class MetaExtractor final : public IMetaExtractor {
public:
    Config SplitConfig(const std::string& text) const override;
};

// ---- replacement rules -------------------------------------------------------------------------

class IConfigRule {
public:
    virtual ~IConfigRule() = default;
    virtual bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const = 0;
};

class ConfigRule : public IConfigRule {
public:
    explicit ConfigRule(std::unique_ptr<IConfigRule> next = nullptr) : nextRule(std::move(next)) {}
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override {
        return nextRule && nextRule->ShouldReplace(oldConfig, newConfig);
    }
    const IConfigRule* NextRule() const { return nextRule.get(); }

private:
    std::unique_ptr<IConfigRule> nextRule;
};

class PriorityRule final : public ConfigRule {
public:
    using ConfigRule::ConfigRule;
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

class EveryTimeRule final : public ConfigRule {
public:
    using ConfigRule::ConfigRule;
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

class ConcreteVersionRule final : public ConfigRule {
public:
    ConcreteVersionRule(const IVersionProvider& versions, std::unique_ptr<IConfigRule> next)
        : ConfigRule(std::move(next)), versions(versions) {}
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    const IVersionProvider& versions;
};

class NewVersionRule final : public ConfigRule {
public:
    NewVersionRule(const IVersionProvider& versions, std::unique_ptr<IConfigRule> next)
        : ConfigRule(std::move(next)), versions(versions) {}
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    const IVersionProvider& versions;
};

class TypeRule final : public ConfigRule {
public:
    using ConfigRule::ConfigRule;
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
    static int Rank(const std::optional<std::string>& type);
};

// Priority, every-time, concrete version, new version, type: the order the cache asks them in.
std::unique_ptr<IConfigRule> BuildRuleChain(const IVersionProvider& versions);

// ---- the cache ---------------------------------------------------------------------------------

class IConfigCache {
public:
    virtual ~IConfigCache() = default;
    virtual std::string GetOrUpdateConfig(const std::string& key, bool useMultiConfig) = 0;
    virtual std::optional<Config> GetConfig(const std::string& key, bool useMultiConfig) = 0;
    // Loads: replaces the cache's table with the save's.
    virtual void Serialize(const CacheSave& save) = 0;
    // Exports: a new save holding a copy of the cache's table.
    virtual CacheSave Deserialize() const = 0;
};

// Serves the value the rules choose but keeps nothing until told that it applied: a value that
// fails to apply never displaces a kept one, and a kept value that fails is dropped. A multi-config
// is kept piece by piece under the pieces' own keys, and only the pieces the source delivered, so
// built-in pieces always come from the shipped texts.
class ConfigCache final : public IConfigCache,
                          public IConfigProvider,
                          public IConfigApplyListener,
                          public Platform::IInitializable {
public:
    ConfigCache(IMetaExtractor& metaExtractor, IVersionProvider& versionProvider)
        : metaExtractor(metaExtractor), versionProvider(versionProvider) {}
    // In front of `source` (the remote fetcher).
    ConfigCache(IMetaExtractor& metaExtractor, IVersionProvider& versionProvider, IConfigCacheSource& source)
        : metaExtractor(metaExtractor), versionProvider(versionProvider), provider(&source) {}

    void SetProvider(IConfigCacheSource* value) { provider = value; }
    void Initialize() override { rule = BuildRuleChain(versionProvider); }

    std::string GetConfigOf(const std::string& key) override { return GetOrUpdateConfig(key, false); }
    std::string GetMultiConfigOf(const std::string& key) override { return GetOrUpdateConfig(key, true); }

    std::string GetOrUpdateConfig(const std::string& key, bool useMultiConfig) override;
    // The same over another source: the values of a fetch that came too late for this run.
    std::string GetOrUpdateConfigFrom(IConfigCacheSource& source, const std::string& key, bool useMultiConfig);
    // The kept entry, else the provider's value as it stands; adds nothing. For a multi-config, the
    // joined value last served, with the meta of its first piece that names an A/B test.
    std::optional<Config> GetConfig(const std::string& key, bool useMultiConfig) override;
    void Serialize(const CacheSave& save) override;
    CacheSave Deserialize() const override;

    void OnApplied(const std::string& key, bool useMultiConfig) override;
    void OnRejected(const std::string& key, bool useMultiConfig) override;

private:
    // What to do with one kept key once the value served for it has applied, or failed.
    struct Decision {
        enum class Action { None, Keep, Drop };
        std::string key;
        Action ifApplied = Action::None;
        Action ifRejected = Action::None;
        Config fresh;  // kept on Keep
    };
    using ServedKey = std::pair<std::string, bool>;

    // Chooses the value for `key` and records what settling it will do.
    Config Decide(IConfigCacheSource& source, const std::string& key, bool useMultiConfig);
    // One key's value: the kept entry or the fresh one, as the rules say. Nothing when neither exists.
    std::optional<Config> DecideOne(IConfigCacheSource& source, const std::string& key, std::vector<Decision>& decisions);
    void Settle(const std::string& key, bool useMultiConfig, bool applied);
    std::optional<Config> FetchConfig(IConfigCacheSource& source, const std::string& key, bool useMultiConfig);
    const Config* Find(const std::string& key) const;
    void Keep(const std::string& key, Config config);
    void Drop(const std::string& key);
    IConfigCacheSource& Provider() const;

    IMetaExtractor& metaExtractor;
    IVersionProvider& versionProvider;
    IConfigCacheSource* provider = nullptr;
    std::vector<std::pair<std::string, Config>> configs;  // insertion order
    std::unordered_map<std::string, std::size_t> index;   // key -> position in configs
    std::map<ServedKey, std::vector<Decision>> pending;  // served, not yet settled
    std::unordered_map<std::string, Config> joined;      // multi-config -> the value last served
    std::unique_ptr<IConfigRule> rule;
};

// ---- the file ----------------------------------------------------------------------------------

// Far above what a remote document (itself capped) leaves in the cache, in UTF-16.
inline constexpr std::size_t MaxCacheFileBytes = 16u << 20;

// "cache.dat" in the data folder, written through a fresh temporary file with the previous file kept
// as ".bak". Only a regular file is read, and not past MaxCacheFileBytes; a cache that would be
// larger is not written. Stale temporary files of crashed writers are cleared when it is read.
// Given a thread pool and the main thread's dispatcher, the write (with its flush to disk) runs on
// the pool and the task completes back on the main thread; otherwise it runs in the call.
class CacheIoWorker {
public:
    // Reads and writes in the call.
    explicit CacheIoWorker(std::filesystem::path dataFolder) : filename(std::move(dataFolder) / "cache.dat") {}
    CacheIoWorker(const Platform::DataFolder& dataFolder, Platform::ThreadPool& pool, Platform::MainThreadDispatcher& mainThread);
    Task<std::optional<std::vector<unsigned char>>> Read() const;
    Task<std::optional<std::vector<unsigned char>>> ReadBackup() const;  // "cache.dat.bak"
    Task<bool> Write(std::vector<unsigned char> bytes) const;
    const std::filesystem::path& FileName() const { return filename; }

private:
    std::filesystem::path filename;
    Platform::ThreadPool* pool = nullptr;
    Platform::MainThreadDispatcher* mainThread = nullptr;
};

// The cache document as "cache.dat" holds it: indented JSON in UTF-16 little-endian, no byte order
// mark. Both run in time linear in the size; decoding checks the nesting depth before parsing.
std::vector<unsigned char> EncodeCacheFile(const CacheSave& save);
CacheSave DecodeCacheFile(const std::vector<unsigned char>& bytes);  // throws on anything malformed

class ICacheSaver {
public:
    virtual ~ICacheSaver() = default;
    virtual Task<> Save() = 0;
    virtual Task<> Load() = 0;
};

class CacheSaver final : public ICacheSaver {
public:
    CacheSaver(IConfigCache& cache, CacheIoWorker& worker) : cache(cache), worker(worker) {}
    Task<> Save() override;
    // A missing or damaged "cache.dat" is logged and the previous file, ".bak", read instead; when
    // neither can be read the cache starts empty: a damaged file must not stop every later start-up.
    Task<> Load() override;

private:
    IConfigCache& cache;
    CacheIoWorker& worker;
};

}  // namespace Corvid::Configs
