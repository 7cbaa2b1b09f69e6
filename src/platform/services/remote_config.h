#pragma once
// The remote-config client: the outside service that delivers tunable parameters.
//
// This stand-in reads one JSON parameter document,
//     {"parameters": {"<key>": "<value text>", ...}}
// from an http:// or https:// address (certificates verified against the system store) or from a
// file. Fetched values become the active ones only on Activate(), like the real service's
// fetch-then-activate. The fetch runs on the client's own thread; the returned task completes there.

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/async/task.h"

namespace Platform {

// A failed fetch; the code is the HTTP status, a transport error number, or one of the codes below.
class RemoteConfigError : public std::runtime_error {
public:
    static constexpr int FileUnreadable = 1;
    static constexpr int MalformedDocument = 2;
    static constexpr int Cancelled = 3;

    RemoteConfigError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int ErrorCode() const { return code; }

private:
    int code;
};

class IRemoteConfigClient {
public:
    virtual ~IRemoteConfigClient() = default;
    // Fetches the document; values younger than `cacheExpiration` are not fetched again.
    virtual Task<> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    // Makes the fetched values the active ones; true when there were fetched values to activate.
    virtual Task<bool> ActivateAsync() = 0;
    virtual std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const = 0;
    virtual std::string GetValue(const std::string& key) const = 0;  // empty when absent
};

// Parses a parameter document; throws RemoteConfigError(MalformedDocument) when it is not one.
// Values that are not strings are kept as their JSON text. Keys keep the document's order.
std::vector<std::pair<std::string, std::string>> ParseParameterDocument(const std::string& text);

// A source address or file path with any query part removed, fit for a log line.
std::string DescribeRemoteConfigSource(const std::string& source);

class RemoteConfigClient final : public IRemoteConfigClient {
public:
    // `source`: "http://host[:port]/path", "https://host/path" or a file path.
    explicit RemoteConfigClient(std::string source, std::chrono::milliseconds transportTimeout = std::chrono::seconds(10));
    ~RemoteConfigClient() override;  // stops a fetch in flight and joins its thread

    // The client for `source`, or nullptr when no source is configured.
    static std::shared_ptr<IRemoteConfigClient> DefaultInstance(const std::string& source);

    Task<> FetchAsync(std::chrono::seconds cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const override;
    std::string GetValue(const std::string& key) const override;

private:
    std::string Download();  // on the fetch thread
    struct Transport;

    using Parameters = std::vector<std::pair<std::string, std::string>>;
    std::string source;
    std::chrono::milliseconds transportTimeout;
    std::unique_ptr<Transport> transport;
    mutable std::mutex mutex;
    Parameters fetched;
    Parameters active;
    bool hasFetched = false;
    std::chrono::steady_clock::time_point fetchedAt;
    std::thread worker;
};

}  // namespace Platform
