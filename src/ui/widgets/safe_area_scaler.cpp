/*
 * Turns the safe area into panel anchors, as fractions of the screen's width and height.
 */
#include "ui/widgets/safe_area_scaler.h"

#include <algorithm>

#include "platform/render.h"

namespace Orvane::Ui {

void SafeAreaScaler::Awake() {
    if (!Panel) Panel = Owner().GetComponent<Platform::RectTransform>();
    if (!Panel) return;
    glm::vec4 area = Platform::Screen::SafeArea();  // x, y, width, height
    float width = Platform::Screen::Width();
    float height = Platform::Screen::Height();
    float bottom = std::min(BottomInsetLimit, area.y);
    // The height grows by what the bottom gave up, so the top edge stays put: y 100 and height 700
    // become 40 and 760, both ending at 800.
    float areaHeight = area.w + (area.y - bottom);
    Panel->SetAnchors({area.x / width, bottom / height}, {(area.x + area.z) / width, (bottom + areaHeight) / height});
}

}  // namespace Orvane::Ui
