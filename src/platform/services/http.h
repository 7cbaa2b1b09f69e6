#pragma once
// The one way this program talks HTTP(S): a client for an address's origin with certificates verified
// against the system store, no redirects followed, and every socket wait bounded by a time limit.
// The remote-config client and the downloads of AsyncTools share it.

#include <chrono>
#include <memory>
#include <string>

namespace httplib {
class Client;
enum class Error;
}

namespace Platform {

bool IsHttpAddress(const std::string& text);  // "http://…" or "https://…"

// The address split into what the client connects to and what it asks for.
struct HttpTarget {
    std::string origin;  // scheme, host and port
    std::string path;    // "/" when the address names none
};
HttpTarget SplitHttpAddress(const std::string& address);

// The address with any query or fragment cut off (they may carry keys), fit for a log line.
std::string DescribeAddress(const std::string& address);

// A transport error as a reader of a log line would put it: "could not connect", ….
std::string DescribeHttpError(httplib::Error error);

std::unique_ptr<httplib::Client> MakeVerifiedClient(const std::string& origin, std::chrono::milliseconds timeLimit);

}  // namespace Platform
