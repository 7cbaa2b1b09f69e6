/*
 * Turns the safe area's pixels into anchors, as fractions of the screen, lowering only the bottom
 * edge.
 */
#include "ui/widgets/safe_area_scaler.h"

#include <algorithm>

namespace Orvane::Ui {

void SafeAreaScaler::Start() {
    if (!Panel) Panel = Owner().GetComponent<Platform::RectTransform>();
    if (!Panel) return;
    glm::vec4 area = screen->SafeArea();  // x, y, width, height
    float width = screen->Width();
    float height = screen->Height();
    float bottom = std::min(BottomInsetLimit, area.y);
    // Adds back what the bottom gave up, so the top stays put: y 100 and height 1900 become 40 and
    // 1960, both ending at 2000.
    float areaHeight = area.w + (area.y - bottom);
    Panel->SetAnchors({area.x / width, bottom / height}, {(area.x + area.z) / width, (bottom + areaHeight) / height});
}

}  // namespace Orvane::Ui
