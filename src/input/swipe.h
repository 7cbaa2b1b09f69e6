#pragma once
// Swipes: a finished drag that was fast and long enough, classified by direction sectors.

#include <string>

#include "input/drag.h"
#include "platform/engine.h"

namespace Orvane::Input::Swipes {

enum class SwipeDirection : int {
    Up = 2,
    Down = 4,
    Left = 8,
    Right = 16,
    UpLeft = Up | Left,
    UpRight = Up | Right,
    DownLeft = Down | Left,
    DownRight = Down | Right,
};

constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
    return static_cast<SwipeDirection>(static_cast<int>(a) | static_cast<int>(b));
}

std::string DirectionName(SwipeDirection direction);

class Swipe {
public:
    explicit Swipe(SwipeDirection direction) : Direction(direction) {}
    // True when `mask` shares a bit with the direction: CheckDirection(Up) holds for UpLeft.
    bool CheckDirection(SwipeDirection mask) const { return (static_cast<int>(mask) & static_cast<int>(Direction)) != 0; }
    std::string ToString() const { return DirectionName(Direction); }

    const SwipeDirection Direction;
};

class SwipeProcessor {
public:
    SwipeProcessor(const Settings::CustomInputSettings& settings, Drags::DragProcessor& drags, const Platform::FrameTime& time);

    Platform::Sink<const Swipe&> OnSwipe() { return onSwipe; }

private:
    void OnDragEnd(const Drags::Drag& drag);

    const Settings::CustomInputSettings& settings;
    const Platform::FrameTime& time;
    float cosine;  // of the swipe angle, read once
    double startSwipeTime = 0.0;
    std::vector<Platform::Connection> connections;
    Platform::Event<const Swipe&> onSwipe;
};

}  // namespace Orvane::Input::Swipes
