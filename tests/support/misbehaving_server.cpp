/*
 * Plays scripted byte streams to clients from raw sockets on a loopback port. The constructor
 * fills a table from path to behaviour, binds the port and starts an acceptor thread. Each
 * accepted connection gets a thread of its own, which reads the request head, looks up the path
 * and lets the behaviour write through a Send callback. The mutex guards the table and the list of
 * open descriptors, and the atomic stopping flag ends the polling loops. The destructor sets that
 * flag, joins the acceptor and only then the connection threads.
 */
#include "support/misbehaving_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace Testing {
namespace {

std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lowest byte first: 0x1234 in two bytes appends 0x34, then 0x12.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Each header passed in must bring its own CRLF. The result ends with the blank line, so a body
// can be appended directly.
std::string Headers(const std::string& lines) { return "HTTP/1.1 200 OK\r\n" + lines + "Connection: close\r\n\r\n"; }

}  // namespace

const char* MisbehavingServer::GzipDocument() { return R"({"parameters": {"score": "{}"}})"; }

std::string MisbehavingServer::Gzip(const std::string& text) {
    // The explicit length is needed because the header holds zero bytes, where a plain C string
    // would end.
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    std::size_t at = 0;
    // The test comes last so that empty text still gets one final, empty block. A text of 70000
    // bytes becomes a block of 65535 and a last one of 4465.
    do {
        std::size_t length = std::min<std::size_t>(65535, text.size() - at);
        bool last = at + length == text.size();
        out.push_back(last ? '\x01' : '\x00');
        PutLittleEndian(out, static_cast<std::uint32_t>(length), 2);
        // A stored block repeats its length as a one's complement: length 5 is written as 05 00 FA
        // FF.
        PutLittleEndian(out, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
        out.append(text, at, length);
        at += length;
    } while (at < text.size());
    PutLittleEndian(out, Crc32(text), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(text.size()), 4);
    return out;
}

MisbehavingServer::MisbehavingServer() {
    On("/stall", [](const Send&, const std::atomic<bool>& stop) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    On("/chunked", [](const Send& send, const std::atomic<bool>& stop) {
        if (!send(Headers("Transfer-Encoding: chunked\r\n"))) return;
        std::string piece(65536, 'x');
        std::string chunk = "10000\r\n" + piece + "\r\n";
        // The JSON opening is 22 characters long, so dropping 22 from piece keeps this chunk at
        // the 65536 bytes (hexadecimal 10000) its size line announces.
        if (!send("10000\r\n{\"parameters\": {\"a\": \"" + piece.substr(22) + "\r\n")) return;
        while (!stop && send(chunk)) {
        }
    });
    On("/huge-length", [](const Send& send, const std::atomic<bool>& stop) {
        if (!send(Headers("Content-Length: 1000000000000\r\n"))) return;
        std::string piece(65536, ' ');
        while (!stop && send(piece)) {
        }
    });
    On("/no-length", [](const Send& send, const std::atomic<bool>&) {
        // With no length given, the body ends when Handle shuts down the sending side. The 80
        // pieces of 65536 bytes make 5242880 bytes before the JSON is closed.
        if (!send(Headers("") + "{\"parameters\": {\"a\": \"")) return;
        std::string piece(65536, 'x');
        for (int i = 0; i < 80; ++i)
            if (!send(piece)) return;
        send("\"}}");
    });
    On("/gzip", [](const Send& send, const std::atomic<bool>&) {
        auto body = Gzip(GzipDocument());
        send(Headers("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") + body);
    });

    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in address is still zero, so bind picks a free one and getsockname reads it back
    // for Url().
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("MisbehavingServer: cannot listen on the loopback");
    port = ntohs(address.sin_port);
    acceptor = std::thread([this] { Accept(); });
}

MisbehavingServer::~MisbehavingServer() {
    stopping = true;
    ::shutdown(listener, SHUT_RDWR);
    // Once the acceptor has ended, nothing adds to threads, so the list can be walked below
    // without the lock.
    acceptor.join();
    {
        std::lock_guard lock(mutex);
        // Wakes handlers blocked in send or recv. The lock must be released before the joins,
        // because each handler takes it to drop its descriptor before it ends.
        for (int fd : connections) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& thread : threads) thread.join();
    ::close(listener);
}

void MisbehavingServer::Serve(const std::string& path, std::string body) {
    On(path, [body = std::move(body)](const Send& send, const std::atomic<bool>&) {
        send(Headers("Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") + body);
    });
}

// May be called while the server runs, since Handle looks paths up under the same lock. A second
// call for a path replaces the first behaviour.
void MisbehavingServer::On(const std::string& path, Behaviour behaviour) {
    std::lock_guard lock(mutex);
    behaviours[path] = std::move(behaviour);
}

std::string MisbehavingServer::Url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + path;
}

void MisbehavingServer::Accept() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        // The 20 ms limit brings the loop back to check stopping even when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex);
        connections.push_back(fd);
        threads.emplace_back([this, fd] { Handle(fd); });
    }
}

void MisbehavingServer::Handle(int fd) {
    // The request line is enough; a TLS client hello has none, and is left unanswered.
    std::string request;
    std::array<char, 4096> buffer{};
    while (!stopping && request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        auto n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        request.append(buffer.data(), static_cast<std::size_t>(n));
    }
    Behaviour behaviour;
    auto space = request.find(' ');
    // For "GET /gzip HTTP/1.1" the spaces are at 3 and 9, so five characters from index 4 give
    // "/gzip". A query string stays part of the path and so of the lookup key.
    auto path = space == std::string::npos ? std::string() : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    {
        std::lock_guard lock(mutex);
        // A head that never reached its blank line is handled as /stall, whatever path it seemed
        // to name.
        auto it = behaviours.find(request.empty() || request.find("\r\n\r\n") == std::string::npos ? "/stall" : path);
        // Copied out so that it runs without the lock; a stalled behaviour would otherwise block
        // the acceptor and the other connections.
        if (it != behaviours.end()) behaviour = it->second;
    }
    Send send = [fd](const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // vanished client into an error return where SIGPIPE would end the test process.
            auto n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    if (behaviour) behaviour(send, stopping);
    else send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    ::shutdown(fd, SHUT_WR);
    // Hold the socket until the client closes or the server stops, so the client sees the whole answer.
    while (!stopping) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        if (::recv(fd, buffer.data(), buffer.size(), 0) <= 0) break;
    }
    std::lock_guard lock(mutex);
    // Erased and closed under one lock, so the destructor cannot shut down a descriptor number the
    // system has since given to something else.
    std::erase(connections, fd);
    ::close(fd);
}

}  // namespace Testing
