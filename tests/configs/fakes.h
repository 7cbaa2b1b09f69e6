/*
 * Gives the configs tests hand-driven replacements for a config source, a waiting clock and a
 * config provider, so that a test decides when a fetch ends and when a time limit is reached. A
 * source is handed over through a unique_ptr, so the test keeps the shared State and steers the
 * source through it afterwards. Values leave State in two steps: listing the keys takes a
 * snapshot, and single values are then read from that snapshot.
 */
#pragma once
// Small stand-ins shared by the configs tests: a source whose fetch the test ends, and a clock
// whose time limit the test fires.

#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "configs/config_cache.h"
#include "configs/configs.h"

namespace ConfigsTesting {

using namespace Corvid::Configs;

class FakeSource final : public IConfigServiceWrapper {
public:
    struct State {
        Platform::CompletionSource<> fetch;
        ConfigPairs values;
        std::vector<std::string> loggedErrors;
        int applyCalls = 0;
    };
    explicit FakeSource(std::shared_ptr<State> state) : state(std::move(state)) {}

    Task<> FetchAsync() override { return state->fetch.Task(); }
    bool ApplyFetched() override {
        ++state->applyCalls;
        return true;
    }
    std::vector<std::string> GetKeys(const std::string&) override {
        std::vector<std::string> keys;
        // Cleared first so that keys removed from values since the last listing stop resolving.
        // For duplicate keys, emplace keeps the first value.
        index.clear();
        for (auto& [k, v] : state->values) {
            keys.push_back(k);
            index.emplace(k, v);
        }
        return keys;
    }
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key, const std::string&) override {
        // A key that was not in the last listing gives an empty text instead of an error, so
        // GetKeys has to run first.
        auto it = index.find(key);
        return std::make_unique<ConfigValueWrapper>(it == index.end() ? "" : it->second);
    }
    void LogExceptionDetails(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            state->loggedErrors.push_back(e.what());
        }
    }

private:
    std::shared_ptr<State> state;
    std::unordered_map<std::string, std::string> index;  // as of the last GetKeys
};

class ManualClock final : public IConfigWaitClock {
public:
    Task<> Delay(std::chrono::milliseconds duration, std::stop_token stop) override {
        requested.push_back(duration);
        this->stop = std::move(stop);
        // The duration is only recorded. Every call hands out the task of the same limit, so one
        // Fire ends them all.
        return limit.Task();
    }
    void Fire() { limit.TrySetResult(); }
    bool Stopped() const { return stop.stop_requested(); }
    std::vector<std::chrono::milliseconds> requested;
    std::stop_token stop;

private:
    Platform::CompletionSource<> limit;
};

// A provider in a table: fixed key -> text values, failing on a missing key like the fetcher does.
// Every value counts as delivered by the source unless its key is in `builtIn`.
class TableProvider final : public IConfigCacheSource {
public:
    explicit TableProvider(ConfigPairs values = {}) : values(std::move(values)) {}
    std::string GetConfigOf(const std::string& key) override {
        // Counted before the search, so failed lookups and those made through GetMultiConfigOf are
        // included.
        ++reads;
        for (auto& [k, v] : values)
            if (k == key) return v;
        throw ConfigKeyNotFound("Config of " + key + " wasn't found.");
    }
    std::string GetMultiConfigOf(const std::string& key) override { return GetConfigOf(key); }
    std::vector<std::string> GetKeysWithPrefix(const std::string& prefix) override {
        std::vector<std::string> keys;
        for (auto& [k, v] : values)
            if (k.rfind(prefix, 0) == 0) keys.push_back(k);
        return keys;
    }
    bool HasSourceValue(const std::string& key) override { return !builtIn.contains(key); }
    void Set(const std::string& key, std::string value) {
        // Replaces a known key in place, so the table keeps its order; a new key goes to the end.
        for (auto& [k, v] : values)
            if (k == key) {
                v = std::move(value);
                return;
            }
        values.emplace_back(key, std::move(value));
    }
    ConfigPairs values;
    std::set<std::string> builtIn;
    int reads = 0;
};

}  // namespace ConfigsTesting
