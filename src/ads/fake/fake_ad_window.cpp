/*
 * Wires the authored parts of the advertisement window to its outcome, and keeps the banner strip
 * at a constant physical size by recomputing it on every update.
 */
#include "ads/fake/fake_ad_window.h"

#include "platform/render.h"

namespace Corvid::Advertising::Fake {

void FakeAdWindow::Start() {
    if (placement) placement->text = Placement;
    if (enableWhenRewarded) enableWhenRewarded->SetActive(IsRewarded);
    if (watchButton) watchClick = watchButton->OnClick().Subscribe([this] { Watch(); });
    if (cancelButton) cancelClick = cancelButton->OnClick().Subscribe([this] { Cancel(); });
}

void FakeAdWindow::Finish(AdWatchResult result) {
    Close();
    Tcs.TrySetResult(result);
}

// Pixels from the dpi are divided by the pixels per canvas unit. With dpi 326, screen 750 and
// canvas 375 the ratio is 2, so 640 x 100 pixels become 320 x 50 units.
glm::vec2 FakeBannerPanel::SizeFor(float dpi, float screenWidth, float canvasWidth) {
    const float ratio = canvasWidth > 0.0f ? screenWidth / canvasWidth : 1.0f;
    return {dpi * WidthPerDpi / ratio, dpi * HeightPerDpi / ratio};
}

void FakeBannerPanel::Awake() {
    image = Owner().GetComponent<Platform::Image>();
    if (image) image->SetEnabled(false);
}

void FakeBannerPanel::Resize() {
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    if (!rect) return;
    Platform::Canvas* canvas = nullptr;
    for (auto* object = &Owner(); object && !canvas; object = object->Parent()) canvas = object->GetComponent<Platform::Canvas>();
    const float canvasWidth = canvas ? canvas->CanvasSize().x : screen->Width();
    const float screenWidth = static_cast<float>(screen->Viewport().size.x);
    // A viewport without width falls back to the canvas width, which makes the ratio 1 instead of
    // 0.
    rect->sizeDelta = SizeFor(screen->Dpi(), screenWidth > 0.0f ? screenWidth : canvasWidth, canvasWidth);
}

}  // namespace Corvid::Advertising::Fake
