/*
 * Loads named parameter values from a JSON document, over HTTP or from a file, and serves them by
 * key. A fetch downloads and parses on a worker thread, stores the result as the fetched values,
 * then completes its task. Lookups read a separate active set, so new values show only after an
 * activation copies them over. One mutex guards both sets and the fetch time.
 */
#include "platform/services/remote_config.h"

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/http.h"

namespace Platform {

std::vector<std::pair<std::string, std::string>> ParseParameterDocument(const std::string& text) {
    // With exceptions off, bad JSON comes back as a discarded value, which the next check turns
    // into a RemoteConfigError. The ordered type keeps the keys in document order.
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw RemoteConfigError(RemoteConfigError::MalformedDocument, "The parameter document is not a JSON object");
    auto parameters = document.find("parameters");
    if (parameters == document.end() || !parameters->is_object())
        throw RemoteConfigError(RemoteConfigError::MalformedDocument,
                                "The parameter document has no \"parameters\" object");
    std::vector<std::pair<std::string, std::string>> out;
    // Strings are taken without their quotes, other values as JSON text: {"a": "x", "b": 3} gives
    // a = x and b = 3.
    for (auto& [key, value] : parameters->items())
        out.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    return out;
}

std::string DescribeRemoteConfigSource(const std::string& source) {
    return IsHttpAddress(source) ? DescribeAddress(source) : source;
}

// The HTTP side: one client per address, kept so a fetch in flight can be stopped from outside.
struct RemoteConfigClient::Transport {
    std::unique_ptr<httplib::Client> client;
    std::string path;
};

RemoteConfigClient::RemoteConfigClient(std::string sourceText, std::chrono::milliseconds transportTimeout)
    : source(std::move(sourceText)), transportTimeout(transportTimeout) {
    // A file source leaves transport null, which is how Download tells the two kinds apart.
    if (!IsHttpAddress(source)) return;
    auto target = SplitHttpAddress(source);
    transport = std::make_unique<Transport>();
    transport->path = target.path;
    transport->client = MakeVerifiedClient(target.origin, transportTimeout);
}

RemoteConfigClient::~RemoteConfigClient() {
    // Stopping the client comes first, so that a request in flight ends and the join can return.
    // The join is required: destroying a joinable std::thread terminates the program.
    if (transport) transport->client->stop();
    if (worker.joinable()) worker.join();
}

std::shared_ptr<IRemoteConfigClient> RemoteConfigClient::DefaultInstance(const std::string& source) {
    if (source.empty()) return nullptr;
    return std::make_shared<RemoteConfigClient>(source);
}

std::string RemoteConfigClient::Download() {
    if (!transport) {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw RemoteConfigError(RemoteConfigError::FileUnreadable, "Cannot read parameter file " + source);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    auto result = transport->client->Get(transport->path);
    if (!result) {
        auto error = result.error();
        throw RemoteConfigError(static_cast<int>(error), "Fetching " + DescribeRemoteConfigSource(source) +
                                                             " failed: " + httplib::to_string(error));
    }
    if (result->status != 200)
        throw RemoteConfigError(result->status, "Fetching " + DescribeRemoteConfigSource(source) +
                                                    " answered HTTP " + std::to_string(result->status));
    return result->body;
}

Task<> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
    {
        std::lock_guard lock(mutex);
        // A fetch 30 seconds old satisfies an expiration of 60; an expiration of zero always
        // fetches again.
        if (hasFetched && std::chrono::steady_clock::now() - fetchedAt < cacheExpiration) return Task<>::Completed();
    }
    if (worker.joinable()) worker.join();  // the previous fetch has completed its task already
    CompletionSource<> done;
    worker = std::thread([this, done]() mutable {
        try {
            // Done before taking the lock, so readers do not wait for the network, and a failure
            // leaves the earlier fetched values and their time untouched.
            auto parameters = ParseParameterDocument(Download());
            {
                std::lock_guard lock(mutex);
                fetched = std::move(parameters);
                hasFetched = true;
                fetchedAt = std::chrono::steady_clock::now();
            }
            // The lock is released by now, so code resumed by the task can call ActivateAsync
            // without blocking on it.
            done.TrySetResult();
        } catch (...) {
            done.TrySetError(std::current_exception());
        }
    });
    return done.Task();
}

Task<bool> RemoteConfigClient::ActivateAsync() {
    std::lock_guard lock(mutex);
    if (!hasFetched) return Task<bool>::FromResult(false);
    // Copied, not moved, so activating again without a new fetch gives the same values.
    active = fetched;
    return Task<bool>::FromResult(true);
}

std::vector<std::string> RemoteConfigClient::GetKeysByPrefix(const std::string& prefix) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    // rfind from position 0 can match only at the start of the key; an empty prefix returns every
    // key.
    for (auto& [key, value] : active)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

std::string RemoteConfigClient::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex);
    for (auto& [k, value] : active)
        if (k == key) return value;
    return {};
}

}  // namespace Platform
