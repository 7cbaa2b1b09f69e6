// The remote-config client of a build with no threads (the browser page). A file source is read when
// the fetch is asked for; an HTTP source is refused for now, which the config module already treats
// as a failed fetch (the cache and the built-in texts apply).

#ifdef SPLOTTER_NO_THREADS

#include "platform/services/remote_config.h"

#include "platform/log/log.h"
#include "platform/services/http.h"
#include "platform/util/outside_input.h"

namespace Platform {

struct RemoteConfigClient::Shared {
    std::string source;
    ParameterDocument fetched;
    bool hasFetched = false;
    std::chrono::steady_clock::time_point fetchedAt;
};

RemoteConfigClient::RemoteConfigClient(std::string source, std::chrono::milliseconds, std::chrono::milliseconds)
    : shared(std::make_shared<Shared>()) {
    shared->source = std::move(source);
}

RemoteConfigClient::~RemoteConfigClient() = default;

std::shared_ptr<IRemoteConfigClient> RemoteConfigClient::DefaultInstance(const std::string& source) {
    if (source.empty()) return nullptr;
    return std::make_shared<RemoteConfigClient>(source);
}

Task<> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
    if (shared->hasFetched && std::chrono::steady_clock::now() - shared->fetchedAt < cacheExpiration) return Task<>::Completed();
    CompletionSource<> done;
    try {
        if (IsHttpAddress(shared->source))
            throw RemoteConfigError(RemoteConfigError::Cancelled, "Fetching " + DescribeAddress(shared->source) +
                                                                      " over the browser is not available in this build");
        auto text = ReadRegularFile(shared->source, MaxDocumentBytes);
        if (!text)
            throw RemoteConfigError(RemoteConfigError::FileUnreadable, "Cannot read parameter file " + shared->source + ": no such file");
        shared->fetched = ParseParameterDocument(*text);
        shared->hasFetched = true;
        shared->fetchedAt = std::chrono::steady_clock::now();
        done.TrySetResult();
    } catch (...) {
        done.TrySetError(std::current_exception());
    }
    return done.Task();
}

Task<bool> RemoteConfigClient::ActivateAsync() {
    if (!shared->hasFetched) return Task<bool>::FromResult(false);
    for (auto& line : shared->fetched.rejected) Log::Error(line);
    active = shared->fetched.parameters;
    activeIndex.clear();
    for (std::size_t i = 0; i < active.size(); ++i) activeIndex.emplace(active[i].first, i);
    return Task<bool>::FromResult(true);
}

std::vector<std::string> RemoteConfigClient::GetKeysByPrefix(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (auto& [key, value] : active)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

std::string RemoteConfigClient::GetValue(const std::string& key) const {
    auto it = activeIndex.find(key);
    return it == activeIndex.end() ? std::string() : active[it->second].second;
}

}  // namespace Platform

#endif  // SPLOTTER_NO_THREADS
