#pragma once
// A loopback TCP server that answers HTTP the way a hostile or broken remote might: by the path of
// the request it stalls, streams without end, announces absurd lengths or sends compressed bodies.
// Raw sockets, so it can do what a well-behaved server library will not.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

class MisbehavingServer {
public:
    // Writes to the client; false once the client has gone (the behaviour should then return).
    using Send = std::function<bool(const std::string& bytes)>;
    using Behaviour = std::function<void(const Send& send, const std::atomic<bool>& stopping)>;

    // Paths served out of the box:
    //   /stall       accepts, reads the request, never answers
    //   /chunked     200, chunked, 64 KB chunks until the client goes
    //   /huge-length 200 announcing a Content-Length of a terabyte, then bytes until the client goes
    //   /no-length   200 with no length, 5 MB of one long value, then close
    //   /gzip        200, Content-Encoding gzip, a valid gzip stream of a small parameter document
    // Anything else: 404.
    MisbehavingServer();
    ~MisbehavingServer();
    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    // Serves `body` at `path` with a Content-Length, as a plain server would.
    void Serve(const std::string& path, std::string body);
    void On(const std::string& path, Behaviour behaviour);

    int Port() const { return port; }
    std::string Url(const std::string& path, const std::string& scheme = "http") const;

    // The small document /gzip carries, as plain text.
    static const char* GzipDocument();
    // A gzip stream of `text` (stored blocks, no compression): valid for any reader.
    static std::string Gzip(const std::string& text);

private:
    void Accept();
    void Handle(int fd);

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::map<std::string, Behaviour> behaviours;
    std::vector<int> connections;
    std::vector<std::thread> threads;
    std::thread acceptor;
};

}  // namespace Testing
