/*
 * Runs one configuration source's fetch and holds its values in a lower-cased key to text table.
 * Defaults go in first; the fetch then starts once, and its completion overlays the source's
 * values on a copy of the defaults. An atomic claim shared by that completion and the time limit
 * decides whether the fetched values become the run's table or are set aside as late ones. Reads
 * through the fetcher are refused until values are loaded or the limit has passed. The table also
 * joins the JSON arrays stored under a common key prefix into one array.
 */
#include "configs/config_fetcher.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

#include "configs/config_json.h"
#include "configs/text_util.h"
#include "platform/log.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Log;

std::string ReplaceNewlineMarkers(std::string text) {
    static constexpr std::string_view marker = "<NEWLINE>";
    size_t at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        text.replace(at, marker.size(), "\r\n");
        // Skips the two characters just written. In "a<NEWLINE>b" the marker is found at 1, nine
        // characters become two, and the search resumes at 3, on "b".
        at += 2;
    }
    return text;
}

ConfigFetcher::~ConfigFetcher() { lifetime.End(); }

void ConfigFetcher::SetIsLoaded(bool value) {
    Log::Info(fmt::format("Setting Fetcher IsLoaded to {0}", value ? "True" : "False"));
    // Release pairs with the acquire in IsLoaded: a thread that reads true also sees the table
    // swapped in before this store.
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
        // A throw while starting becomes a failed task, so it takes the same path as a fetch that
        // fails later and the waiters are still woken.
        fetch = Task<>::FromError(std::current_exception());
    }
    Platform::CompletionSource<> ended;
    // Set before RunCompletion, which can run to its end inside the call when the fetch is already
    // complete.
    fetchingTask = ended.Task();
    RunCompletion(this, lifetime.Guard(), std::move(fetch), ended);
}

Task<> ConfigFetcher::RunCompletion(ConfigFetcher* self, Platform::Lifetime::Token fetcher, Task<> fetch,
                                    Platform::CompletionSource<> ended) {
    std::exception_ptr error;
    try {
        co_await fetch;
    } catch (...) {
        error = std::current_exception();
    }
    // A fetch that ends after the fetcher is gone (shutdown) wakes nobody: its waiters hold
    // services that are gone too.
    if (!fetcher.Alive()) co_return;
    // The outcome is recorded before the waiters wake, so they find the claim, the flag and the
    // table settled.
    self->OnFetchEnded(error);
    ended.TrySetResult();
}

ConfigTable ConfigFetcher::ReadSource() const {
    serviceWrapper->ApplyFetched();
    // At this point configs still holds only the defaults, for a late fetch too, since a fetch
    // that loses the claim never writes to it. A key the source lacks therefore keeps its default.
    ConfigTable table = configs;
    for (auto& key : serviceWrapper->GetKeys("")) table.Set(key, serviceWrapper->GetValue(key, "")->StringValue(), true);
    return table;
}

void ConfigFetcher::OnFetchEnded(std::exception_ptr error) {
    Log::Info("Fetch over.");
    const bool canceled = false;  // our tasks have no cancellation; a cancelled fetch reports as faulted
    const bool faulted = error != nullptr;
    // The claim decides the race with the time limit: whoever takes it first decides this run.
    auto expected = Claim::Pending;
    bool won = claim.compare_exchange_strong(expected, Claim::Fetched, std::memory_order_acq_rel);
    // A failed fetch takes the claim as well, so a time limit that fires afterwards can't mark the
    // run as timed out.
    bool loaded = won && !faulted;
    try {
        if (loaded) {
            auto table = ReadSource();  // built aside, swapped in whole
            std::swap(configs, table);
        } else if (!faulted) {
            late = ReadSource();
        }
    } catch (const std::exception& e) {
        // A source that fails while handing over its values counts as a failed fetch.
        Log::Error(std::string("Remote config values could not be read: ") + Platform::Excerpt(e.what(), 256));
        // The throw came before the swap, so configs still holds the defaults.
        loaded = false;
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
    // With defaults given, the fetcher counts as loaded even after a failed or late fetch.
    // IsLoaded then means that values can be read, not that the source delivered them;
    // HasSourceValue tells the two apart.
    if (wasProvidedWithDefaultValues) SetIsLoaded(true);
}

void ConfigFetcher::SetDefault(const ConfigPairs& pairs) {
    if (wasStarted) throw std::logic_error("Defaults can only be set before StartFetching");
    // Stored without the source flag, so HasSourceValue stays false for a key until the source
    // delivers it.
    for (auto& [key, value] : pairs) configs.Set(key, value);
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
    // Whichever of the two handlers below comes first completes the shared result; the other's
    // TrySetResult then changes nothing.
    Platform::CompletionSource<> done;
    fetchingTask.Then([done]() mutable { done.TrySetResult(); });
    delayTask.Then(lifetime.Guarded([this, done]() mutable {
        OnDelayEnded();
        // A time limit that lost the claim to a completing fetch waits for that fetch instead.
        if (WasFetchingTimedOut()) done.TrySetResult();
    }));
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

// Not gated by RequireReadable: before a successful fetch this returns just the defaults.
ConfigPairs ConfigFetcher::GetAllConfigPairs() const { return configs.Pairs(); }

bool ConfigFetcher::HasSourceValue(const std::string& key) { return configs.HasSourceValue(key); }

// Passes once loaded or timed out. After a timeout the table holds the defaults, and a fetch that
// failed with no defaults set leaves reads refused.
void ConfigFetcher::RequireReadable() const {
    if (!IsLoaded() && !WasFetchingTimedOut())
        throw std::logic_error(
            "You should not call this method until the end of the fetching process. Use WaitFor to wait for it to "
            "finish.Providing you with default values here may lead to inconsistencies between default and "
            "server-config values!");
}

std::string ConfigFetcher::GetConfigOf(const std::string& key) {
    RequireReadable();
    return configs.GetConfigOf(key);
}

std::string ConfigFetcher::GetMultiConfigOf(const std::string& key) {
    RequireReadable();
    return configs.GetMultiConfigOf(key);
}

std::vector<std::string> ConfigFetcher::GetKeysWithPrefix(const std::string& prefix) {
    RequireReadable();
    return configs.GetKeysWithPrefix(prefix);
}

// ---- the table ---------------------------------------------------------------------------------

void ConfigTable::Set(const std::string& key, std::string value, bool fromSource) {
    auto lower = ToLowerInvariant(key);
    if (fromSource) sourceKeys.insert(lower);
    if (auto it = index.find(lower); it != index.end()) {
        pairs[it->second].second = std::move(value);
        return;
    }
    // The position is taken before the pair is appended, and the key is copied here because the
    // next line moves it away.
    index.emplace(lower, pairs.size());
    pairs.emplace_back(std::move(lower), std::move(value));
}

// The pointer leads into the pairs vector, so a later Set that adds a key can invalidate it.
const std::string* ConfigTable::Find(const std::string& key) const {
    auto it = index.find(ToLowerInvariant(key));
    return it == index.end() ? nullptr : &pairs[it->second].second;
}

std::string ConfigTable::GetConfigOf(const std::string& key) {
    if (auto* value = Find(key)) return *value;
    std::vector<std::string> keys;
    for (auto& [k, value] : pairs) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    // A hostile document may list a great many keys: the message names the first few hundred characters.
    throw ConfigKeyNotFound("Config of " + Platform::Excerpt(ToLowerInvariant(key)) +
                            " wasn't found. Available configs are: " + Platform::Excerpt(Join(keys, ", "), 512));
}

std::vector<std::string> ConfigTable::GetKeysWithPrefix(const std::string& prefix) {
    auto lower = ToLowerInvariant(prefix);
    std::vector<std::string> keys;
    for (auto& [k, value] : pairs)
        if (k.rfind(lower, 0) == 0) keys.push_back(k);
    return keys;
}

// Pieces join in table order. When no key matches, the result is "[]" rather than the exception
// GetConfigOf throws.
std::string ConfigTable::GetMultiConfigOf(const std::string& key) {
    std::vector<ConfigPiece> pieces;
    for (auto& k : GetKeysWithPrefix(key)) pieces.push_back({k, pairs[index.at(k)].second});
    return JoinArrayPieces(pieces, ToLowerInvariant(key));
}

bool ConfigTable::HasSourceValue(const std::string& key) { return sourceKeys.contains(ToLowerInvariant(key)); }

std::string JoinArrayPieces(const std::vector<ConfigPiece>& pieces, const std::string& multiKey,
                            std::vector<std::string>* used) {
    std::string out = "[";
    bool appended = false;
    for (auto& piece : pieces) {
        auto text = Trim(piece.text);
        if (text.empty()) continue;
        bool isArray = false;
        try {
            // Inside the try, so a text this check rejects by throwing is skipped like one that
            // doesn't parse.
            Platform::CheckJsonDepth(text);
            isArray = Json::parse(text).is_array();
        } catch (const std::exception&) {
        }
        if (!isArray) {
            // One malformed piece must not take every other level with it.
            Log::Error("Config " + Platform::Excerpt(piece.key) + " is not a JSON array; skipped from the multi-config " +
                       multiKey);
            continue;
        }
        // Recorded before the empty check, so a piece holding "[]" counts as used though it adds
        // no text.
        if (used) used->push_back(piece.key);
        // Trimmed array text starts and ends with its brackets, so dropping one character at each
        // end leaves the elements. "[1,2]", "[]" and "[3]" build "[1,2,3," and end as "[1,2,3]".
        auto inner = Trim(std::string_view(text).substr(1, text.size() - 2));
        if (inner.empty()) continue;  // "[]" adds nothing, and no stray comma
        out.append(inner);
        out.push_back(',');
        appended = true;
    }
    // Removes the last comma; without the flag, an empty result would lose its opening bracket.
    if (appended) out.pop_back();
    out.push_back(']');
    return out;
}

}  // namespace Corvid::Configs
