#pragma once
// A loopback HTTP server inside a test. Its routes are set before it listens; a route may hold its
// answer until the test releases it (or the server shuts down), to play a slow or stalled remote.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Testing {

class LoopbackServer {
public:
    using Routes = std::function<void(httplib::Server&, LoopbackServer&)>;

    explicit LoopbackServer(const Routes& routes) {
        routes(server, *this);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        Release();
        server.stop();
        thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    void HoldUntilReleased() {  // inside a route's handler
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return release; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

}  // namespace Testing
