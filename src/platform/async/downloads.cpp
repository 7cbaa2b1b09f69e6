/*
 * Downloads the body of an http(s) address on a detached thread and completes the caller's task
 * from the main thread. The transfer thread leaves a body or an exception in a shared struct and
 * raises a flag under its mutex; a check that queues itself again each frame reads the flag and
 * settles the task. Both sides hold the same deadline, the thread to give up the transfer and the
 * main thread to stop waiting for it.
 */
#include "platform/async/downloads.h"

#include <httplib.h>

#include <fmt/format.h>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/async/async_tools.h"
#include "platform/async/next_frame_helper.h"
#include "platform/services/http.h"

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

// What the transfer thread hands over; the only thing it shares with the main thread.
struct Transfer {
    std::mutex mutex;
    bool finished = false;  // under the lock
    std::string body;       // under the lock
    // Null after a success; written and read under the same lock as the body.
    std::exception_ptr error;
};

void Run(const std::shared_ptr<Transfer>& transfer, const std::string& address, Clock::time_point deadline,
         std::chrono::milliseconds timeLimit, std::stop_token cancellation) {
    // Result and error stay local until the end, so the lock is held only for the handover and the
    // main thread's check never waits on the network.
    std::string body;
    std::exception_ptr error;
    // An exception leaving a thread's function would end the program, so whatever is thrown is
    // carried over to the waiting task instead.
    try {
        auto target = SplitHttpAddress(address);
        auto client = MakeVerifiedClient(target.origin, timeLimit);
        // Returning false makes the client abort the request, which then shows up below as a
        // failed result.
        auto keepGoing = [&](uint64_t, uint64_t) { return !cancellation.stop_requested() && Clock::now() < deadline; };
        auto result = client->Get(target.path, keepGoing);
        // Asked before the general failure, because a transfer aborted at the deadline has no
        // result either and would otherwise be reported as Transport.
        if (!result && Clock::now() >= deadline)  // the socket's own limit ends a stalled transfer
            throw DownloadError(DownloadError::Reason::TimedOut,
                                fmt::format("Downloading {0} timed out after {1} ms", DescribeAddress(address), timeLimit.count()));
        if (!result)
            throw DownloadError(DownloadError::Reason::Transport,
                                fmt::format("Downloading {0} failed: {1}", DescribeAddress(address), DescribeHttpError(result.error())));
        // Only 200 counts as success; an answer such as 204 fails as well.
        if (result->status != 200)
            throw DownloadError(DownloadError::Reason::HttpStatus,
                                fmt::format("Downloading {0} answered HTTP {1}", DescribeAddress(address), result->status));
        body = std::move(result->body);
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(transfer->mutex);
    transfer->body = std::move(body);
    transfer->error = error;
    transfer->finished = true;
}

// Once a frame on the main thread, until the transfer ends, is cancelled or runs out of time.
void Check(std::shared_ptr<Transfer> transfer, CompletionSource<std::string> done, std::string address, Clock::time_point deadline,
           std::chrono::milliseconds timeLimit, std::stop_token cancellation) {
    {
        std::lock_guard lock(transfer->mutex);
        // Looked at before cancellation and deadline, so a transfer that ended in time is still
        // delivered when the frame comes late: with a limit of 30000 ms, a body ready at 29990 ms
        // and checked at 30005 ms succeeds.
        if (transfer->finished) {
            if (transfer->error) done.TrySetError(transfer->error);
            else done.TrySetResult(std::move(transfer->body));
            return;
        }
    }
    auto fail = [&](DownloadError::Reason reason, const std::string& message) {
        done.TrySetError(std::make_exception_ptr(DownloadError(reason, message)));
    };
    // Failing returns without queueing another check. The thread may still be running, and its own
    // shared pointer keeps the transfer alive for it.
    if (cancellation.stop_requested()) return fail(DownloadError::Reason::Cancelled, fmt::format("Downloading {0} was cancelled", DescribeAddress(address)));
    if (Clock::now() >= deadline)
        return fail(DownloadError::Reason::TimedOut,
                    fmt::format("Downloading {0} timed out after {1} ms", DescribeAddress(address), timeLimit.count()));
    NextFrameHelper::Enqueue([=] { Check(transfer, done, address, deadline, timeLimit, cancellation); });
}

}  // namespace

// Not a coroutine itself: the transfer starts during the call, whether or not the task is awaited.
// A refused address gives a task that has already failed, with no thread started.
Task<std::string> AsyncTools::DownloadAsStringAsync(std::string address, std::stop_token cancellation,
                                                  std::chrono::milliseconds timeLimit) {
    CompletionSource<std::string> done;
    if (!IsHttpAddress(address)) {
        done.TrySetError(std::make_exception_ptr(DownloadError(
            DownloadError::Reason::NotAnAddress, fmt::format("Cannot download {0}: not an http(s) address", DescribeAddress(address)))));
        return done.Task();
    }
    auto transfer = std::make_shared<Transfer>();
    // Taken before the thread starts, so its start-up counts against the limit.
    auto deadline = Clock::now() + timeLimit;
    std::thread([transfer, address, deadline, timeLimit, cancellation] { Run(transfer, address, deadline, timeLimit, cancellation); })
        .detach();
    NextFrameHelper::Enqueue([=] { Check(transfer, done, address, deadline, timeLimit, cancellation); });
    return done.Task();
}

Task<std::vector<std::uint8_t>> AsyncTools::DownloadAsBytesAsync(std::string address, std::stop_token cancellation,
                                                                std::chrono::milliseconds timeLimit) {
    // A DownloadError of the string form is rethrown here and so fails this task too.
    auto text = co_await DownloadAsStringAsync(std::move(address), std::move(cancellation), timeLimit);
    co_return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace Platform
