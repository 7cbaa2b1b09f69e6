// The remote-config client of a build with no threads (the browser page). An HTTP source is fetched
// through the browser's fetch(): the request runs while frames go on, and its answer completes the
// task on the main thread between frames. The same caps apply as on the desktop: the body is read
// up to MaxDocumentBytes and no further, a fetch gives up after its deadline, and the document is
// parsed by the same parser (size and depth limits). A file source is read when the fetch is asked for.

#ifdef SPLOTTER_NO_THREADS

#include "platform/services/remote_config.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "platform/log/log.h"
#include "platform/services/http.h"
#include "platform/util/outside_input.h"

namespace Platform {

struct RemoteConfigClient::Shared {
    std::string source;
    std::chrono::milliseconds fetchDeadline;
    int fetchId = 0;                  // the browser fetch in flight, 0 when none
    CompletionSource<> pending;       // its task
    ParameterDocument fetched;
    bool hasFetched = false;
    std::chrono::steady_clock::time_point fetchedAt;

    void Answered(int code, std::string_view body, const char* why) {
        std::exception_ptr error;
        try {
            if (code != 0) throw RemoteConfigError(code, "Fetching " + DescribeAddress(source) + " " + why);
            fetched = ParseParameterDocument(body);
            hasFetched = true;
            fetchedAt = std::chrono::steady_clock::now();
        } catch (...) {
            error = std::current_exception();
        }
        Finish(error);
    }

    void Finish(std::exception_ptr error) {
        fetchId = 0;
        auto done = pending;
        if (error) done.TrySetError(error);
        else done.TrySetResult();
    }
};

namespace {

// The fetches in flight by id, each the answer's handler: the browser holds only the number, and a
// client gone meanwhile has taken its entry out, so a late answer finds nobody.
using Answer = std::function<void(int code, std::string_view body, const char* why)>;
std::unordered_map<int, Answer> inFlight;
int lastFetchId = 0;

// Starts fetch(url) with an abort after `deadlineMs`; answers through splotter_remote_config_answer.
// The status, the announced length and every chunk are checked as they come, so a remote that sends
// too much is cut off, not buffered. The browser decodes a compressed answer itself; the cap is on
// what it hands us, which is what is parsed.
EM_JS(void, splotter_start_fetch, (int id, const char* urlText, double maxBytes, double deadlineMs), {
    var url = UTF8ToString(urlText);
    var abort = new AbortController();
    Module.splotterFetches = Module.splotterFetches || {};
    Module.splotterFetches[id] = abort;
    var timer = setTimeout(function() { abort.abort(); }, deadlineMs);
    function answer(code, message, bytes) {
        clearTimeout(timer);
        delete Module.splotterFetches[id];
        var text = bytes || new Uint8Array(0);
        var body = _malloc(text.length + 1);
        HEAPU8.set(text, body);
        var why = _malloc(lengthBytesUTF8(message) + 1);
        stringToUTF8(message, why, lengthBytesUTF8(message) + 1);
        _splotter_remote_config_answer(id, code, body, text.length, why);
        _free(body);
        _free(why);
    }
    fetch(url, {signal: abort.signal, cache: "no-store", redirect: "error"}).then(function(response) {
        if (response.status != 200) return answer(response.status, "answered HTTP " + response.status);
        var announced = Number(response.headers.get("Content-Length") || 0);
        if (announced > maxBytes) { abort.abort(); return answer(4, "announced " + announced + " bytes, more than " + maxBytes); }
        var reader = response.body.getReader();
        var chunks = [];
        var size = 0;
        function next() {
            return reader.read().then(function(part) {
                if (part.done) {
                    var all = new Uint8Array(size), at = 0;
                    chunks.forEach(function(c) { all.set(c, at); at += c.length; });
                    return answer(0, "", all);
                }
                size += part.value.length;
                if (size > maxBytes) { abort.abort(); return answer(4, "sent more than " + maxBytes + " bytes"); }
                chunks.push(part.value);
                return next();
            });
        }
        return next();
    }).catch(function(error) {
        if (!(id in Module.splotterFetches)) return;  // answered already
        answer(abort.signal.aborted ? 3 : 5, abort.signal.aborted ? "took longer than " + deadlineMs + " ms" : "failed: " + error);
    });
});

EM_JS(void, splotter_abort_fetch, (int id), {
    var abort = Module.splotterFetches && Module.splotterFetches[id];
    if (abort) { delete Module.splotterFetches[id]; abort.abort(); }
});

}  // namespace

RemoteConfigClient::RemoteConfigClient(std::string source, std::chrono::milliseconds, std::chrono::milliseconds fetchDeadline)
    : shared(std::make_shared<Shared>()) {
    shared->source = std::move(source);
    shared->fetchDeadline = fetchDeadline;
}

RemoteConfigClient::~RemoteConfigClient() {
    if (shared->fetchId == 0) return;
    inFlight.erase(shared->fetchId);
    splotter_abort_fetch(shared->fetchId);
    shared->Finish(std::make_exception_ptr(RemoteConfigError(RemoteConfigError::Cancelled, "The remote config fetch was abandoned")));
}

std::shared_ptr<IRemoteConfigClient> RemoteConfigClient::DefaultInstance(const std::string& source) {
    if (source.empty()) return nullptr;
    return std::make_shared<RemoteConfigClient>(source);
}

Task<> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
    if (shared->fetchId != 0) return shared->pending.Task();
    if (shared->hasFetched && std::chrono::steady_clock::now() - shared->fetchedAt < cacheExpiration) return Task<>::Completed();
    shared->pending = CompletionSource<>();
    auto task = shared->pending.Task();
    if (IsHttpAddress(shared->source)) {
        shared->fetchId = ++lastFetchId;
        inFlight[shared->fetchId] = [weak = std::weak_ptr<Shared>(shared)](int code, std::string_view body, const char* why) {
            if (auto self = weak.lock()) self->Answered(code, body, why);
        };
        splotter_start_fetch(shared->fetchId, shared->source.c_str(), double(MaxDocumentBytes), double(shared->fetchDeadline.count()));
        return task;
    }
    try {
        auto text = ReadRegularFile(shared->source, MaxDocumentBytes);
        if (!text)
            throw RemoteConfigError(RemoteConfigError::FileUnreadable, "Cannot read parameter file " + shared->source + ": no such file");
        shared->fetched = ParseParameterDocument(*text);
        shared->hasFetched = true;
        shared->fetchedAt = std::chrono::steady_clock::now();
        shared->Finish(nullptr);
    } catch (...) {
        shared->Finish(std::current_exception());
    }
    return task;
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

// The browser's answer to a fetch: code 0 with the body, or the failure's code and why.
extern "C" EMSCRIPTEN_KEEPALIVE void splotter_remote_config_answer(int id, int code, const char* body, int length,
                                                                   const char* why) {
    auto found = Platform::inFlight.find(id);
    if (found == Platform::inFlight.end()) return;
    auto answer = std::move(found->second);
    Platform::inFlight.erase(found);
    answer(code, std::string_view(body, std::size_t(length)), why);
}

#endif  // SPLOTTER_NO_THREADS
