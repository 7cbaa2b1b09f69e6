#pragma once
// An event whose handler list is swapped whole with compare-and-swap, so adding and removing never
// lock and may happen from inside a handler; a change takes effect for the next raise. Handlers run
// in the order they were added.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/util/event.h"

namespace Orvane::Input {

template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    MulticastEvent() : state(std::make_shared<State>()) {}
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // Returns an id for Remove.
    size_t Add(Handler handler) { return state->Add(std::move(handler)); }
    void Remove(size_t id) { state->Remove(id); }
    // Scoped form: the handler goes when the connection does.
    [[nodiscard]] Platform::Connection Subscribe(Handler handler) {
        auto id = Add(std::move(handler));
        std::weak_ptr<State> weak = state;
        return Platform::Connection([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Invoke(Args... args) const {
        auto snapshot = state->list.load();
        if (!snapshot) return;
        for (auto& entry : *snapshot) entry.handler(args...);
    }
    bool HasHandlers() const {
        auto snapshot = state->list.load();
        return snapshot && !snapshot->empty();
    }
    size_t Count() const {
        auto snapshot = state->list.load();
        return snapshot ? snapshot->size() : 0;
    }

private:
    struct Entry {
        size_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    struct State {
        std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
        std::atomic<size_t> lastId{0};

        size_t Add(Handler handler) {
            auto id = ++lastId;
            auto current = list.load();
            std::shared_ptr<const List> next;
            do {
                auto copy = std::make_shared<List>(*current);
                copy->push_back({id, handler});
                next = std::move(copy);
            } while (!list.compare_exchange_weak(current, next));
            return id;
        }
        void Remove(size_t id) {
            auto current = list.load();
            std::shared_ptr<const List> next;
            do {
                auto copy = std::make_shared<List>(*current);
                std::erase_if(*copy, [id](const Entry& e) { return e.id == id; });
                next = std::move(copy);
            } while (!list.compare_exchange_weak(current, next));
        }
    };
    std::shared_ptr<State> state;
};

}  // namespace Orvane::Input
