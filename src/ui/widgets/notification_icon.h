#pragma once
// A badge with a count made of keyed parts ("mail" = 2, "gifts" = 3 shows 5). It pops in when the
// total leaves 0 and shrinks away when it comes back to 0; a change of the number alone only
// rewrites the text.

#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/tween.h"

namespace Orvane::Shared::Ui::Components {

class NotificationIcon final : public Platform::Component, public Platform::InjectedByMethod<NotificationIcon> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    static constexpr float AnimationTime = 0.2f;

    int Value() const { return value; }
    void SetValue(int v) { Set("_", v); }
    void Set(const std::string& key, int val);
    void QuickHide();

    bool IsShown() const { return currentValue; }
    Platform::Text* Label() const { return text; }

protected:
    void Awake() override;

private:
    void Show();
    void Hide();
    void SetText();

    Platform::Text* text = nullptr;                   // the first text among the children
    bool currentValue = false;                        // shown
    int value = 0;                                    // the total
    std::vector<std::pair<std::string, int>> values;  // the parts, in the order last set
    Platform::TweenFactory* tweens = nullptr;
};

}  // namespace Orvane::Shared::Ui::Components
