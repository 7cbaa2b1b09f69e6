#pragma once
// Thresholds of the pointer gestures; an authored asset at Settings/Input/CustomInputSettings.

#include <nlohmann/json.hpp>

#include "platform/di.h"

namespace Orvane::Input::Settings {

struct CustomInputSettings : Platform::SettingsAsset {
    float dragThreshold = 0.0f;   // pixels from the press point before a drag starts
    float swipeThreshold = 0.0f;  // minimum length of a drag's overall movement for a swipe
    float maxSwipeTime = 0.0f;    // seconds from drag start to drag end, at most, for a swipe
    float swipeAngle = 0.0f;      // degrees either side of an axis that still count as that axis
};

inline void from_json(const nlohmann::json& j, CustomInputSettings& s) {
    j.at("dragThreshold").get_to(s.dragThreshold);
    j.at("swipeThreshold").get_to(s.swipeThreshold);
    j.at("maxSwipeTime").get_to(s.maxSwipeTime);
    j.at("swipeAngle").get_to(s.swipeAngle);
}

}  // namespace Orvane::Input::Settings
