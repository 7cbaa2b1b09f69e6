/*
 * Tells web addresses from file paths, splits them for the HTTP client and words addresses and
 * errors for logs. A caller checks an address first, splits it, then builds a client from the
 * origin and requests the path with it. Nothing here keeps state between calls, and the client
 * part is left out of builds without threads.
 */
#include "platform/services/http.h"

#ifndef SPLOTTER_NO_THREADS
#include <httplib.h>
#endif

#include <filesystem>

namespace Platform {

bool IsHttpAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

HttpTarget SplitHttpAddress(const std::string& address) {
    // Skipping the three characters of "://" keeps the next search from stopping at the scheme's
    // own slashes.
    auto hostStart = address.find("://") + 3;
    auto pathStart = address.find('/', hostStart);
    if (pathStart == std::string::npos) return {address, "/"};
    return {address.substr(0, pathStart), address.substr(pathStart)};
}

std::string DescribeAddress(const std::string& address) {
    auto cut = address.find_first_of("?#");
    return cut == std::string::npos ? address : address.substr(0, cut) + "?...";
}

// The socket client: the browser build has none (its HTTP is the browser's fetch).
#ifndef SPLOTTER_NO_THREADS
namespace {
constexpr const char* SystemCertificates = "/etc/ssl/certs/ca-certificates.crt";
}  // namespace

std::string DescribeHttpError(httplib::Error error) {
    using httplib::Error;
    switch (error) {
        case Error::Connection: return "could not connect";
        case Error::ConnectionTimeout: return "connecting timed out";
        case Error::Read: return "the connection broke while reading the answer";
        case Error::Write: return "the connection broke while sending the request";
        case Error::Canceled: return "cancelled";
        case Error::SSLConnection: return "the secure connection could not be set up";
        case Error::SSLLoadingCerts: return "the system's certificates could not be loaded";
        case Error::SSLServerVerification: return "the server's certificate is not trusted";
        case Error::Compression: return "the answer could not be decompressed";
        default: return httplib::to_string(error);
    }
}

std::unique_ptr<httplib::Client> MakeVerifiedClient(const std::string& origin, std::chrono::milliseconds timeLimit) {
    auto client = std::make_unique<httplib::Client>(origin);
    client->enable_server_certificate_verification(true);
    std::error_code ec;
    // The error code overload keeps a failed lookup from throwing; without the file, no path is
    // set.
    if (std::filesystem::exists(SystemCertificates, ec)) client->set_ca_cert_path(SystemCertificates);
    // The limit is split into whole seconds and leftover microseconds: 2500 ms gives 2 and 500000.
    auto seconds = static_cast<time_t>(timeLimit.count() / 1000);
    auto micros = static_cast<time_t>((timeLimit.count() % 1000) * 1000);
    client->set_connection_timeout(seconds, micros);
    client->set_read_timeout(seconds, micros);
    client->set_write_timeout(seconds, micros);
    // A redirect therefore comes back as a plain 3xx answer, which the remote-config download
    // refuses as not 200.
    client->set_follow_location(false);
    return client;
}

#endif  // SPLOTTER_NO_THREADS

}  // namespace Platform
