#pragma once
// Lifetime: the one guard for deferred work against a dead owner.
//
//   class Scheduler { ...  Platform::Lifetime lifetime;  // last member: it ends before the others };
//   engine.AtEndOfFrame(lifetime.Guarded([this] { PerformSave(); }));  // does nothing once we are gone
//
// An owner keeps a Lifetime as a member and hands out Tokens (weak handles); a callback that may run
// after its owner checks `token.Alive()` first, or is wrapped by Guarded(), which drops the call.
// The owner is created, destroyed and checked on one thread (the main thread, for every owner here);
// tokens may be copied, moved and dropped on any thread, so a worker can carry one into work it posts
// back to the main thread. A token read on another thread only says the owner was alive a moment ago.
// Copying or moving an owner gives the new object a life of its own: tokens name one object.

#include <memory>
#include <utility>

namespace Platform {

class Lifetime {
public:
    class Token {
    public:
        Token() = default;  // names no owner: never alive
        bool Alive() const { return !mark.expired(); }

    private:
        friend class Lifetime;
        explicit Token(std::weak_ptr<const char> mark) : mark(std::move(mark)) {}
        std::weak_ptr<const char> mark;
    };

    Lifetime() : mark(std::make_shared<const char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    Token Guard() const { return Token(mark); }
    // Ends the life early (an owner whose destructor must not let callbacks in while it tears down).
    void End() { mark.reset(); }

    // `callback`, run only while the owner lives; afterwards the call is dropped.
    template <class F>
    auto Guarded(F callback) const {
        return [token = Guard(), callback = std::move(callback)](auto&&... args) mutable {
            if (token.Alive()) callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> mark;  // tokens watch this; it goes with the owner
};

}  // namespace Platform
