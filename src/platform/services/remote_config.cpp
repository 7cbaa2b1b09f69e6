#include "platform/services/remote_config.h"

#ifndef SPLOTTER_NO_THREADS
#include <httplib.h>
#endif

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <nlohmann/json.hpp>
#include <optional>
#ifndef SPLOTTER_NO_THREADS
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>
#endif
#include <unordered_set>

#include "platform/log/log.h"
#include "platform/services/http.h"
#include "platform/util/json_member_order.h"
#include "platform/util/outside_input.h"

namespace Platform {
namespace {

[[noreturn]] void Malformed(const std::string& why) { throw RemoteConfigError(RemoteConfigError::MalformedDocument, why); }

}  // namespace

ParameterDocument ParseParameterDocument(std::string_view text) {
    if (text.size() > MaxDocumentBytes)
        throw RemoteConfigError(RemoteConfigError::TooLarge,
                                "The parameter document is larger than " + std::to_string(MaxDocumentBytes) + " bytes");
    try {
        CheckJsonDepth(text);
    } catch (const std::runtime_error& e) {
        Malformed(std::string("The parameter document is rejected: ") + e.what());
    }
    // A sorted object parses in linear time; the order of the keys comes from a separate pass.
    auto order = MemberOrderOf(text, "parameters");
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) Malformed("The parameter document is not a JSON object");
    auto parameters = document.find("parameters");
    if (parameters == document.end() || !parameters->is_object())
        Malformed("The parameter document has no \"parameters\" object");

    ParameterDocument out;
    out.parameters.reserve(parameters->size());
    std::unordered_set<std::string_view> seen;
    for (auto& key : order) {
        if (!seen.insert(key).second) continue;
        if (key.size() > MaxKeyBytes) {
            out.rejected.push_back("Remote config key \"" + Excerpt(key) + "\" is longer than " +
                                   std::to_string(MaxKeyBytes) + " bytes; left out");
            continue;
        }
        auto found = parameters->find(key);
        if (found == parameters->end()) continue;
        auto& value = *found;
        std::string textValue = value.is_string() ? value.get<std::string>() : value.dump();
        if (textValue.size() > MaxValueBytes) {
            out.rejected.push_back("Remote config value of \"" + Excerpt(key) + "\" is larger than " +
                                   std::to_string(MaxValueBytes) + " bytes; left out");
            continue;
        }
        out.parameters.emplace_back(key, std::move(textValue));
    }
    return out;
}

std::string DescribeRemoteConfigSource(const std::string& source) {
    return IsHttpAddress(source) ? DescribeAddress(source) : source;
}

// The client below fetches on a thread of its own; a build with no threads has its own client
// (remote_config_web.cpp).
#ifndef SPLOTTER_NO_THREADS

// Everything a fetch thread uses. The client and its threads share it, so a thread that is still
// waiting on the network when the client goes finds all it touches alive; `abandoned` tells it to
// finish without completing anything.
struct RemoteConfigClient::Shared {
    std::string source;
    std::chrono::milliseconds fetchDeadline;
    std::unique_ptr<httplib::Client> http;  // with an address only; used by one fetch thread at a time
    std::string path;

    std::atomic<bool> abandoned{false};
    // Held while a fetch completes its task (continuations run inline) and by the client's
    // destructor, so no continuation runs after the destructor has returned.
    std::recursive_mutex completion;

    std::mutex mutex;  // the fields below
    std::condition_variable ended;
    int socketCopy = -1;              // a second descriptor of the fetch's socket, to shut it down from outside
    bool running = false;             // a fetch thread is at work
    CompletionSource<> pending;       // the task of the latest fetch
    ParameterDocument fetched;
    bool hasFetched = false;
    std::chrono::steady_clock::time_point fetchedAt;

    std::string Download();
    void Run();
    void Track(int socket);
    void ShutDownSocket();
};

// The HTTP library's own stop waits on the lock it holds while connecting and in the TLS handshake.
// Shutting the socket down through a descriptor of our own ends any wait on it at once, and cannot
// hit another file that reused the library's number after it closed its own.
void RemoteConfigClient::Shared::Track(int socket) {
    std::lock_guard lock(mutex);
    if (socketCopy >= 0) ::close(socketCopy);
    socketCopy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (abandoned && socketCopy >= 0) ::shutdown(socketCopy, SHUT_RDWR);
}

void RemoteConfigClient::Shared::ShutDownSocket() {
    std::lock_guard lock(mutex);
    if (socketCopy >= 0) ::shutdown(socketCopy, SHUT_RDWR);
}

std::string RemoteConfigClient::Shared::Download() {
    if (!http) {
        std::optional<std::string> text;
        try {
            text = ReadRegularFile(source, MaxDocumentBytes);
        } catch (const std::exception& e) {
            throw RemoteConfigError(RemoteConfigError::FileUnreadable, std::string("Cannot read parameter file: ") + e.what());
        }
        if (!text) throw RemoteConfigError(RemoteConfigError::FileUnreadable, "Cannot read parameter file " + source + ": no such file");
        return std::move(*text);
    }
    const auto described = DescribeRemoteConfigSource(source);
    const auto deadline = std::chrono::steady_clock::now() + fetchDeadline;
    std::optional<RemoteConfigError> refused;  // why the answer was cut short on our side
    auto refuse = [&](int code, const std::string& why) {
        refused.emplace(code, "Fetching " + described + " " + why);
        return false;
    };
    auto keepGoing = [&] {
        if (abandoned) return refuse(RemoteConfigError::Cancelled, "was abandoned");
        if (std::chrono::steady_clock::now() > deadline)
            return refuse(RemoteConfigError::Cancelled, "took longer than " + std::to_string(fetchDeadline.count()) + " ms");
        return true;
    };
    std::string body;
    // Only plain answers: a compressed body would be unpacked past any cap we could check on the wire.
    httplib::Headers headers{{"Accept-Encoding", "identity"}};
    auto result = http->Get(
        path, headers,
        [&](const httplib::Response& response) {
            if (response.status != 200) return refuse(response.status, "answered HTTP " + std::to_string(response.status));
            auto encoding = response.get_header_value("Content-Encoding");
            if (!encoding.empty() && encoding != "identity")
                return refuse(RemoteConfigError::MalformedDocument,
                              "answered with Content-Encoding \"" + Excerpt(encoding, 32) + "\"; only plain documents are read");
            auto length = response.get_header_value("Content-Length");
            unsigned long long announced = 0;
            auto parsed = std::from_chars(length.data(), length.data() + length.size(), announced);
            if (!length.empty() && parsed.ec == std::errc::result_out_of_range) announced = ~0ull;
            if (announced > MaxDocumentBytes)
                return refuse(RemoteConfigError::TooLarge, "announced " + Excerpt(length, 24) + " bytes, more than " +
                                                               std::to_string(MaxDocumentBytes));
            return keepGoing();
        },
        [&](const char* data, size_t size) {
            if (body.size() + size > MaxDocumentBytes)
                return refuse(RemoteConfigError::TooLarge, "sent more than " + std::to_string(MaxDocumentBytes) + " bytes");
            body.append(data, size);
            return keepGoing();
        });
    if (refused) throw *refused;
    if (!result) {
        auto error = result.error();
        throw RemoteConfigError(static_cast<int>(error), "Fetching " + described + " failed: " + httplib::to_string(error));
    }
    if (result->status != 200)
        throw RemoteConfigError(result->status, "Fetching " + described + " answered HTTP " + std::to_string(result->status));
    return body;
}

void RemoteConfigClient::Shared::Run() {
    // A server that drops the connection makes the next write fail; the TLS layer writes without
    // MSG_NOSIGNAL, and the default SIGPIPE would end the whole game. Blocked on this thread only,
    // the write just fails.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::exception_ptr error;
    std::optional<ParameterDocument> document;
    try {
        document = ParseParameterDocument(Download());
    } catch (...) {
        error = std::current_exception();
    }
    {
        std::lock_guard done(completion);
        if (!abandoned) {
            CompletionSource<> source;
            {
                std::lock_guard lock(mutex);
                if (document) {
                    fetched = std::move(*document);
                    hasFetched = true;
                    fetchedAt = std::chrono::steady_clock::now();
                }
                source = pending;
            }
            if (error) source.TrySetError(error);
            else source.TrySetResult();
        }
    }
    std::lock_guard lock(mutex);
    if (socketCopy >= 0) ::close(socketCopy);
    socketCopy = -1;
    running = false;
    ended.notify_all();
}

RemoteConfigClient::RemoteConfigClient(std::string sourceText, std::chrono::milliseconds transportTimeout,
                                       std::chrono::milliseconds fetchDeadline)
    : shared(std::make_shared<Shared>()) {
    shared->source = std::move(sourceText);
    shared->fetchDeadline = fetchDeadline;
    const auto& source = shared->source;
    if (!IsHttpAddress(source)) return;
    auto target = SplitHttpAddress(source);
    shared->path = target.path;
    shared->http = MakeVerifiedClient(target.origin, transportTimeout);
    auto& client = *shared->http;
    client.set_socket_options([self = shared.get()](int socket) { self->Track(socket); });  // `self` owns the client
}

RemoteConfigClient::~RemoteConfigClient() {
    shared->abandoned = true;
    shared->ShutDownSocket();  // a connect, a handshake or a read in progress fails at once
    CompletionSource<> source;
    {
        std::lock_guard done(shared->completion);  // a completion in progress on the fetch thread ends first
        std::lock_guard lock(shared->mutex);
        source = shared->pending;
    }
    // From here on the fetch thread completes nothing, so a fetch not yet completed fails now (a
    // completed one, or none, ignores this).
    source.TrySetError(std::make_exception_ptr(
        RemoteConfigError(RemoteConfigError::Cancelled, "The remote config fetch was abandoned")));
    if (!worker.joinable()) return;
    // With its socket shut, the fetch ends within moments (what is left is loading certificates or
    // parsing, both bounded), and is joined, so it is not inside the TLS library while the process
    // exits. One that never got a socket (a name lookup that hangs) is let go after the wait.
    bool finished = false;
    {
        std::unique_lock lock(shared->mutex);
        finished = worker.get_id() != std::this_thread::get_id() &&
                   shared->ended.wait_for(lock, std::chrono::milliseconds(500), [this] { return !shared->running; });
    }
    if (finished) worker.join();
    else worker.detach();  // it holds `shared` and ends on its own timeouts
}

std::shared_ptr<IRemoteConfigClient> RemoteConfigClient::DefaultInstance(const std::string& source) {
    if (source.empty()) return nullptr;
    return std::make_shared<RemoteConfigClient>(source);
}

Task<> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
    Task<> task;
    {
        std::lock_guard lock(shared->mutex);
        if (shared->running) return shared->pending.Task();
        if (shared->hasFetched && std::chrono::steady_clock::now() - shared->fetchedAt < cacheExpiration)
            return Task<>::Completed();
        shared->running = true;
        shared->pending = CompletionSource<>();
        task = shared->pending.Task();
    }
    if (worker.joinable()) worker.join();  // the previous fetch has ended: `running` was clear
    worker = std::thread([shared = shared] { shared->Run(); });
    return task;
}

Task<bool> RemoteConfigClient::ActivateAsync() {
    ParameterDocument document;
    {
        std::lock_guard lock(shared->mutex);
        if (!shared->hasFetched) return Task<bool>::FromResult(false);
        document = shared->fetched;
    }
    for (auto& line : document.rejected) Log::Error(line);
    std::lock_guard lock(mutex);
    active = std::move(document.parameters);
    activeIndex.clear();
    activeIndex.reserve(active.size());
    for (std::size_t i = 0; i < active.size(); ++i) activeIndex.emplace(active[i].first, i);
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
    auto it = activeIndex.find(key);
    return it == activeIndex.end() ? std::string() : active[it->second].second;
}

#endif  // SPLOTTER_NO_THREADS

}  // namespace Platform
