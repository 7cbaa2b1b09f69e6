#include "configs/config_fetcher.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

#include "configs/text_util.h"
#include "platform/log/log.h"

namespace Corvid::Configs {

using Platform::Log;

std::string ReplaceNewlineMarkers(std::string text) {
    static constexpr std::string_view marker = "<NEWLINE>";
    size_t at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        text.replace(at, marker.size(), "\r\n");
        at += 2;
    }
    return text;
}

ConfigFetcher::~ConfigFetcher() { *alive = false; }

void ConfigFetcher::SetIsLoaded(bool value) {
    Log::Info(fmt::format("Setting Fetcher IsLoaded to {0}", value ? "True" : "False"));
    isLoaded.store(value, std::memory_order_release);
}

void ConfigFetcher::StartFetching() {
    if (wasStarted)
        throw std::logic_error(
            "One instance of ConfigFetcher should only be started once! Beware that a lot of other parts of code could "
            "be already using the values provided by the first run. Hence getting other values will lead to "
            "inconsistencies in config values.");
    if (!serviceWrapper) throw std::logic_error("ConfigFetcher has no service wrapper");
    wasStarted = true;
    Task<> fetch;
    try {
        fetch = serviceWrapper->FetchAsync();
    } catch (...) {
        fetch = Task<>::FromError(std::current_exception());
    }
    Platform::CompletionSource<> ended;
    fetchingTask = ended.Task();
    RunCompletion(this, alive, std::move(fetch), ended);
}

Task<> ConfigFetcher::RunCompletion(ConfigFetcher* self, std::shared_ptr<bool> alive, Task<> fetch,
                                    Platform::CompletionSource<> ended) {
    std::exception_ptr error;
    try {
        co_await fetch;
    } catch (...) {
        error = std::current_exception();
    }
    // A fetch that ends after the fetcher is gone (shutdown) wakes nobody: its waiters hold
    // services that are gone too.
    if (!*alive) co_return;
    self->OnFetchEnded(error);
    ended.TrySetResult();
}

void ConfigFetcher::OnFetchEnded(std::exception_ptr error) {
    Log::Info("Fetch over.");
    const bool canceled = false;  // our tasks have no cancellation; a cancelled fetch reports as faulted
    const bool faulted = error != nullptr;
    // The claim decides the race with the time limit: whoever takes it first decides this run.
    auto expected = Claim::Pending;
    bool won = claim.compare_exchange_strong(expected, Claim::Fetched, std::memory_order_acq_rel);
    bool loaded = won && !faulted;
    if (loaded) {
        try {
            serviceWrapper->ApplyFetched();
            ConfigPairs table = configs;  // built aside, swapped in whole
            std::vector<std::string> delivered;
            for (auto& key : serviceWrapper->GetKeys("")) {
                auto value = serviceWrapper->GetValue(key, "")->StringValue();
                auto lower = ToLowerInvariant(key);
                delivered.push_back(lower);
                auto it = std::find_if(table.begin(), table.end(), [&](auto& pair) { return pair.first == lower; });
                if (it != table.end()) it->second = std::move(value);
                else table.emplace_back(std::move(lower), std::move(value));
            }
            configs.swap(table);
            sourceKeys.swap(delivered);
        } catch (const std::exception& e) {
            // A source that fails while handing over its values counts as a failed fetch.
            Log::Error(std::string("Remote config values could not be read: ") + e.what());
            loaded = false;
        }
    }
    if (loaded) {
        SetIsLoaded(true);
    } else {
        SetIsLoaded(false);
        Log::Error(fmt::format("Remote config loading error: canceled = {0}, faulted = {1}, timedOut = {2}",
                               canceled ? "True" : "False", faulted ? "True" : "False",
                               WasFetchingTimedOut() ? "True" : "False"));
        if (faulted) serviceWrapper->LogExceptionDetails(error);
    }
    if (wasProvidedWithDefaultValues) SetIsLoaded(true);
}

void ConfigFetcher::SetDefault(const ConfigPairs& pairs) {
    if (wasStarted) throw std::logic_error("Defaults can only be set before StartFetching");
    for (auto& [key, value] : pairs) {
        auto lower = ToLowerInvariant(key);
        auto it = std::find_if(configs.begin(), configs.end(), [&](auto& pair) { return pair.first == lower; });
        if (it != configs.end()) it->second = value;
        else configs.emplace_back(std::move(lower), value);
    }
    wasProvidedWithDefaultValues = true;
}

void ConfigFetcher::OnDelayEnded() {
    if (IsLoaded()) return;
    auto expected = Claim::Pending;
    if (!claim.compare_exchange_strong(expected, Claim::TimedOut, std::memory_order_acq_rel)) return;
    Log::Warning("Configs fetching timeout reached.");
}

Task<> ConfigFetcher::WaitFor(Task<> delayTask) {
    if (!wasStarted) throw std::logic_error("You should call StartFetching first");
    if (IsLoaded()) {
        Log::Info("Configs are already loaded, not waiting.");
        return Task<>::Completed();
    }
    Platform::CompletionSource<> done;
    fetchingTask.Then([done]() mutable { done.TrySetResult(); });
    delayTask.Then([this, done, alive = alive]() mutable {
        if (!*alive) return;
        OnDelayEnded();
        // A time limit that lost the claim to a completing fetch waits for that fetch instead.
        if (WasFetchingTimedOut()) done.TrySetResult();
    });
    return done.Task();
}

void ConfigFetcher::Wait() {
    if (!wasStarted) throw std::logic_error("You should call StartFetching first");
    // Sources whose fetch completes on the calling thread are done by now; others complete on
    // the main thread, so waiting here for them would never end.
    if (!fetchingTask.IsDone())
        throw std::logic_error("ConfigFetcher.Wait() would block: the fetch completes asynchronously; await WaitFetching()");
}

Task<> ConfigFetcher::WaitFetching() {
    if (!wasStarted) throw std::logic_error("You should call StartFetching first");
    return fetchingTask;
}

void* ConfigFetcher::GetProvider() { throw std::logic_error("GetProvider is not implemented"); }

ConfigPairs ConfigFetcher::GetAllConfigPairs() const { return configs; }

bool ConfigFetcher::HasSourceValue(const std::string& key, bool useMultiConfig) const {
    auto lower = ToLowerInvariant(key);
    for (auto& k : sourceKeys)
        if (useMultiConfig ? k.rfind(lower, 0) == 0 : k == lower) return true;
    return false;
}

void ConfigFetcher::RequireReadable() const {
    if (!IsLoaded() && !WasFetchingTimedOut())
        throw std::logic_error(
            "You should not call this method until the end of the fetching process. Use WaitFor to wait for it to "
            "finish.Providing you with default values here may lead to inconsistencies between default and "
            "server-config values!");
}

std::string ConfigFetcher::GetConfigOf(const std::string& key) {
    RequireReadable();
    auto lower = ToLowerInvariant(key);
    for (auto& [k, value] : configs)
        if (k == lower) return value;
    std::vector<std::string> keys;
    for (auto& [k, value] : configs) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    throw ConfigKeyNotFound("Config of " + lower + " wasn't found. Available configs are: " + Join(keys, ", "));
}

std::string ConfigFetcher::GetMultiConfigOf(const std::string& key) {
    RequireReadable();
    auto prefix = ToLowerInvariant(key);
    std::string out = "[";
    bool appended = false;
    for (auto& [k, value] : configs) {
        if (k.rfind(prefix, 0) != 0) continue;
        auto piece = Trim(value);
        if (piece.empty()) continue;
        if (piece.size() < 2 || piece.front() != '[' || piece.back() != ']') {
            // One malformed piece must not take every other level with it.
            Log::Error("Config " + k + " is not a JSON array; skipped from the multi-config " + prefix);
            continue;
        }
        out.append(piece.substr(1, piece.size() - 2));
        out.push_back(',');
        appended = true;
    }
    if (appended) out.pop_back();
    out.push_back(']');
    return out;
}

}  // namespace Corvid::Configs
