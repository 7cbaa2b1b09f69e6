#pragma once
// Event<Args...>: an observer list whose handlers run in the order they were added.
// Subscribe returns a scoped Connection that removes the handler when it goes away. SubscribeFirst
// puts a handler ahead of every ordinary one (the first-placed among themselves in the order added),
// for state that the other handlers may read.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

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

private:
    std::function<void()> disconnect;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : slots(std::make_shared<Slots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(Handler handler) { return ConnectionTo(AddHandler(std::move(handler))); }
    [[nodiscard]] Connection SubscribeFirst(Handler handler) {
        auto id = ++slots->lastId;
        auto firstOrdinary = std::find_if(slots->entries.begin(), slots->entries.end(), [](const Entry& e) { return !e.first; });
        slots->entries.insert(firstOrdinary, {id, std::make_shared<Handler>(std::move(handler)), true});
        return ConnectionTo(id);
    }

    // For handlers that live as long as the event's owner; returns an id for RemoveHandler.
    size_t AddHandler(Handler handler) {
        auto id = ++slots->lastId;
        slots->entries.push_back({id, std::make_shared<Handler>(std::move(handler)), false});
        return id;
    }
    void RemoveHandler(size_t id) { slots->Remove(id); }

    // Handlers added while the event is being raised wait for the next raise; removed ones are skipped.
    void Invoke(Args... args) const {
        auto snapshot = slots->entries;
        for (auto& entry : snapshot) {
            if (!slots->Contains(entry.id)) continue;
            (*entry.handler)(args...);
        }
    }

    size_t Count() const { return slots->entries.size(); }

private:
    struct Entry {
        size_t id;
        std::shared_ptr<Handler> handler;
        bool first;  // placed by SubscribeFirst
    };
    struct Slots {
        size_t lastId = 0;
        std::vector<Entry> entries;
        void Remove(size_t id) { std::erase_if(entries, [id](const Entry& e) { return e.id == id; }); }
        bool Contains(size_t id) const {
            for (auto& e : entries)
                if (e.id == id) return true;
            return false;
        }
    };
    Connection ConnectionTo(size_t id) {
        std::weak_ptr<Slots> weak = slots;
        return Connection([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    std::shared_ptr<Slots> slots;
};

}  // namespace Platform
