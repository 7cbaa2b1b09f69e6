/*
 * Sums keyed counts on each change and compares the visibility the total calls for with the
 * current one. A flip runs the scale tween in or out; otherwise only the label may need rewriting.
 */
#include "ui/widgets/notification_icon.h"

#include <algorithm>

namespace Orvane::Shared::Ui::Components {

void NotificationIcon::Awake() {
    text = Owner().GetComponentInChildren<Platform::Text>(true);
    currentValue = Owner().ActiveSelf();
}

void NotificationIcon::Set(const std::string& key, int val) {
    // Dropping the old entry first keeps one part per key: "mail" going from 2 to 3 beside "gifts"
    // = 3 gives 6, not 8.
    std::erase_if(values, [&key](const auto& entry) { return entry.first == key; });
    values.emplace_back(key, val);
    value = 0;
    for (auto& [_, count] : values) value += count;

    // A negative total counts as visible too; only exactly 0 hides the badge.
    bool visible = value != 0;
    if (visible == currentValue) {
        if (!text || text->text != std::to_string(value)) SetText();  // else: nothing changes
        return;
    }
    if (visible) Show();
    else Hide();
}

void NotificationIcon::SetText() {
    // A badge that starts switched off has not woken yet when its first count arrives.
    if (!text) text = Owner().GetComponentInChildren<Platform::Text>(true);
    if (text) text->text = std::to_string(value);
}

void NotificationIcon::Show() {
    currentValue = true;
    SetText();
    Owner().SetActive(true);
    auto& transform = GetTransform();
    // A shrink still running would fight the pop-in over the same scale.
    tweens->Kill(Owner());
    transform.localScale = glm::vec3(0.0f);
    tweens->Scale(transform, 1.0f, AnimationTime)->SetEase(Platform::Ease::OutBack);
}

void NotificationIcon::Hide() {
    currentValue = false;
    tweens->Kill(Owner());
    auto& transform = GetTransform();
    transform.localScale = glm::vec3(1.0f);
    tweens->Scale(transform, 0.0f, AnimationTime);
}

// Skips the shrink and leaves the parts and total alone, so the next Set with a nonzero total pops
// the badge in again.
void NotificationIcon::QuickHide() {
    Owner().SetActive(false);
    currentValue = false;
}

}  // namespace Orvane::Shared::Ui::Components
