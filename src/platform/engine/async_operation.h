#pragma once
// A scene load or unload as something to wait for; alone so that waiting on one needs no scene.

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class SceneManager;

// The state of a scene load or unload; done on a later frame than the one that asked.
class AsyncOperation {
public:
    bool IsDone() const { return state->done; }
    float Progress() const { return state->done ? 1.0f : 0.0f; }
    void OnCompleted(std::function<void()> callback) const;  // at once if already done

    static AsyncOperation Done();

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        std::vector<std::function<void()>> callbacks;
    };
    AsyncOperation() : state(std::make_shared<State>()) {}
    void Complete() const;
    std::shared_ptr<State> state;
};

}  // namespace Platform
