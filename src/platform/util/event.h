#pragma once
// Event<Args...> and Sink<Args...>: the observer. The owner keeps the Event private and raises it;
// subscribers get a Sink, which can subscribe and nothing else, so only the owner can raise:
//
//   class Score { public:  Platform::Sink<int> OnChanged() { return changed; }
//                 private: Platform::Event<int> changed;  /* changed.Invoke(points) */ };
//   connection = score.OnChanged().Subscribe([this](int points) { Show(points); });
//
// Handlers run in the order they were added. Subscribe returns a scoped Connection that removes the handler when it goes away; a
// connection that outlives its event does nothing. A handler that must not outlive its owner either
// keeps the Connection as a member or is wrapped by its owner's Lifetime::Guarded.
//
// Rules during a raise (main thread only, like every owner of an event): a handler removed while the
// event is being raised is not called by that raise, even if its turn has not come; one added waits
// for the next raise. A handler may remove itself, and may destroy the event's owner: the raise then
// stops and touches nothing more. Raising allocates nothing.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/util/lifetime.h"

namespace Platform {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect(std::move(other.disconnect)) { other.disconnect = nullptr; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect = std::move(other.disconnect);
            other.disconnect = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (disconnect) {
            auto d = std::move(disconnect);
            disconnect = nullptr;
            d();
        }
    }
    bool IsConnected() const { return disconnect != nullptr; }
    // Lets go of the handler: it stays for the rest of the event's life (a handler owned with the event).
    void Release() { disconnect = nullptr; }

private:
    std::function<void()> disconnect;
};

template <class... Args>
class Sink;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Invoke(Args... args) {
        const auto owner = lifetime.Guard();
        const size_t newest = lastId;  // handlers added from here on wait for the next raise
        ++raising;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id > newest || !entries[i].handler) continue;
            auto handler = entries[i].handler;  // kept while it runs, though it may be removed meanwhile
            try {
                (*handler)(args...);
            } catch (...) {
                if (owner.Alive()) EndRaise();
                throw;
            }
            if (!owner.Alive()) return;  // the handler destroyed the event with its owner
        }
        EndRaise();
    }

    size_t Count() const { return live; }
    bool HasHandlers() const { return live > 0; }

private:
    friend class Sink<Args...>;

    struct Entry {
        size_t id;
        std::shared_ptr<Handler> handler;  // empty once removed during a raise
    };

    Connection Subscribe(Handler handler) {
        auto id = ++lastId;
        entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        ++live;
        return ConnectionTo(id);
    }
    void Remove(size_t id) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id && e.handler; });
        if (it == entries.end()) return;
        --live;
        if (raising > 0) it->handler.reset();  // the raise skips it; the list closes up when the raise ends
        else entries.erase(it);
    }
    void EndRaise() {
        if (--raising == 0 && live != entries.size())
            std::erase_if(entries, [](const Entry& e) { return !e.handler; });
    }
    Connection ConnectionTo(size_t id) {
        return Connection([this, owner = lifetime.Guard(), id] {
            if (owner.Alive()) Remove(id);
        });
    }

    std::vector<Entry> entries;
    size_t lastId = 0;
    size_t live = 0;     // entries not removed
    int raising = 0;     // nested raises in progress
    Lifetime lifetime;   // last: connections and a raise in progress see the event end first
};

// What subscribers get: a handle on an event that can subscribe and cannot raise. It names its event
// and lives no longer than the call that asked for it.
template <class... Args>
class Sink {
public:
    using Handler = typename Event<Args...>::Handler;

    Sink(Event<Args...>& event) : event(&event) {}  // implicit: an owner returns its event as a sink

    [[nodiscard]] Connection Subscribe(Handler handler) const { return event->Subscribe(std::move(handler)); }
    size_t Count() const { return event->Count(); }

private:
    Event<Args...>* event;
};

}  // namespace Platform
