#pragma once
// Downloads of AsyncTools, and how they fail.
//
// The transfer runs on a thread of its own, through the verified client of platform/services/http.h;
// the main thread checks once a frame whether it has ended, so a waiting coroutine resumes there. The
// time limit is wall-clock time from the request and is kept on the main thread too, so a server
// that trickles its answer cannot hold the wait past it. A cancelled or late download fails at once;
// its thread ends on its own within the limit and touches nothing but its own state.

#include <stdexcept>
#include <string>

namespace Platform {

// Messages: "Downloading {0} failed: {1}" (transport), "Downloading {0} answered HTTP {1}",
// "Downloading {0} timed out after {1} ms", "Downloading {0} was cancelled" and "Cannot download {0}:
// not an http(s) address"; {0} is the address without its query.
class DownloadError : public std::runtime_error {
public:
    enum class Reason { NotAnAddress, Transport, HttpStatus, TimedOut, Cancelled };
    DownloadError(Reason reason, const std::string& message) : std::runtime_error(message), reason(reason) {}
    Reason Why() const { return reason; }

private:
    Reason reason;
};

}  // namespace Platform
