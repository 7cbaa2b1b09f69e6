#pragma once
// The remote-config client: the outside service that delivers tunable parameters.
//
// This stand-in reads one JSON parameter document,
//     {"parameters": {"<key>": "<value text>", ...}}
// from an http:// or https:// address (certificates verified against the system store) or from a
// file. Fetched values become the active ones only on Activate(), like the real service's
// fetch-then-activate. The fetch runs on its own thread; the returned task completes there.
//
// Trust model: the remote may send anything, slowly or forever. A document is read up to
// MaxDocumentBytes and no further (no compressed answers: what arrives is what is parsed), its
// nesting is checked before it is parsed, and a value or key over its cap is left out. A client
// destroyed during a fetch does not wait for the remote: the fetch is abandoned (its task fails at
// once), its socket is shut down, and its thread, which touches only state it shares, is joined
// within moments (or let go, if it is stuck where no socket reaches it).

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/async/task.h"

namespace Platform {

// A failed fetch; the code is the HTTP status, a transport error number, or one of the codes below.
class RemoteConfigError : public std::runtime_error {
public:
    static constexpr int FileUnreadable = 1;
    static constexpr int MalformedDocument = 2;
    static constexpr int Cancelled = 3;
    static constexpr int TooLarge = 4;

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

inline constexpr std::size_t MaxDocumentBytes = 4u << 20;  // on the wire, and so as parsed
inline constexpr std::size_t MaxValueBytes = 1u << 20;     // one value's text
inline constexpr std::size_t MaxKeyBytes = 256;            // our keys are short names

struct ParameterDocument {
    std::vector<std::pair<std::string, std::string>> parameters;  // document order, one per key
    std::vector<std::string> rejected;  // one line per value left out, naming its key (cut short)
};

// Parses a parameter document in time linear in its size; throws RemoteConfigError
// (MalformedDocument) when it is not one, or nests deeper than MaxJsonDepth, and (TooLarge) when it
// is longer than MaxDocumentBytes. Values that are not strings are kept as their JSON text. A key
// that appears twice keeps its first place and its last value.
ParameterDocument ParseParameterDocument(std::string_view text);

// A source address or file path with any query part removed, fit for a log line.
std::string DescribeRemoteConfigSource(const std::string& source);

class RemoteConfigClient final : public IRemoteConfigClient {
public:
    // `source`: "http://host[:port]/path", "https://host/path" or a file path. `transportTimeout`
    // bounds connecting and each read and write; a whole fetch gives up after `fetchDeadline`.
    explicit RemoteConfigClient(std::string source, std::chrono::milliseconds transportTimeout = std::chrono::seconds(10),
                                std::chrono::milliseconds fetchDeadline = std::chrono::seconds(30));
    ~RemoteConfigClient() override;  // abandons a fetch in flight; never waits for the remote

    // The client for `source`, or nullptr when no source is configured.
    static std::shared_ptr<IRemoteConfigClient> DefaultInstance(const std::string& source);

    Task<> FetchAsync(std::chrono::seconds cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const override;
    std::string GetValue(const std::string& key) const override;

private:
    struct Shared;

    std::shared_ptr<Shared> shared;  // what the fetch thread may touch; outlives an abandoned fetch
    std::thread worker;              // the latest fetch; joined when it has ended, else let go
    mutable std::mutex mutex;        // guards the active values (read from any thread)
    std::vector<std::pair<std::string, std::string>> active;
    std::unordered_map<std::string, std::size_t> activeIndex;  // key -> position in `active`
};

}  // namespace Platform
