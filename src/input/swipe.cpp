/*
 * Decides at the end of each drag whether it was a swipe. The drag start stamps the time; the drag
 * end checks duration, then length, then direction, and raises onSwipe only if all three pass.
 * Cancelled drags are not listened to, so they cannot become swipes.
 */
#include "input/swipe.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"

namespace Orvane::Input::Swipes {

std::string DirectionName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Up: return "Up";
        case SwipeDirection::Down: return "Down";
        case SwipeDirection::Left: return "Left";
        case SwipeDirection::Right: return "Right";
        case SwipeDirection::UpLeft: return "UpLeft";
        case SwipeDirection::UpRight: return "UpRight";
        case SwipeDirection::DownLeft: return "DownLeft";
        case SwipeDirection::DownRight: return "DownRight";
    }
    // Reached by combinations without a name, such as Up | Down, which gives "6".
    return std::to_string(static_cast<int>(direction));
}

SwipeProcessor::SwipeProcessor(const Settings::CustomInputSettings& settings, Drags::DragProcessor& drags,
                               const Platform::FrameTime& time)
    : settings(settings), time(time), cosine(std::cos(settings.swipeAngle * std::numbers::pi_v<float> / 180.0f)) {
    // The plain name would mean the constructor's parameter, which the lambda does not capture.
    connections.push_back(drags.OnDragStart().Subscribe([this](const Drags::Drag&) { startSwipeTime = this->time.time; }));
    connections.push_back(drags.OnDragEnd().Subscribe([this](const Drags::Drag& d) { OnDragEnd(d); }));
}

void SwipeProcessor::OnDragEnd(const Drags::Drag& drag) {
    double elapsed = time.time - startSwipeTime;
    auto overall = drag.OverallDelta();
    if (elapsed > settings.maxSwipeTime) return;
    // Comparing squares avoids a square root.
    if (glm::dot(overall, overall) < settings.swipeThreshold * settings.swipeThreshold) return;
    if (overall == glm::vec2(0.0f)) return;  // a zero threshold lets an empty drag through; it has no direction
    auto u = glm::normalize(overall);
    int direction = 0;
    // Each axis is tested by itself, so two hits make a diagonal. At 60 degrees the cosine is 0.5,
    // and (0.71, 0.71) sets Right and Up, 16 | 2 = 18, UpRight. At 30 degrees it is 0.87, so the
    // same drag sets nothing and is dropped.
    if (u.x >= cosine) direction |= static_cast<int>(SwipeDirection::Right);
    else if (u.x <= -cosine) direction |= static_cast<int>(SwipeDirection::Left);
    if (u.y >= cosine) direction |= static_cast<int>(SwipeDirection::Up);
    else if (u.y <= -cosine) direction |= static_cast<int>(SwipeDirection::Down);
    if (direction != 0) onSwipe.Invoke(Swipe(static_cast<SwipeDirection>(direction)));
}

}  // namespace Orvane::Input::Swipes
