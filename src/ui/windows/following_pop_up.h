/*
 * Projects a 3D anchor through the main camera and writes the result as the window's local
 * position. Init stores the target and places the window once, and LateUpdate then repeats the
 * placement until the anchor is lost. Injection has to come before Init, since placing reads the
 * camera and may read the screen.
 */
#pragma once
// A pop-up pinned over a point of the 3D scene: placed again after every frame's updates while its
// anchor exists, closed once the anchor is gone.

#include <optional>

#include <glm/glm.hpp>

#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "ui/windows/window.h"

namespace Corvid::Ui {

// What a following pop-up is pinned to; no anchor means it is gone.
class IFolowee {
public:
    virtual ~IFolowee() = default;
    virtual std::optional<glm::vec3> Anchor() const = 0;
};

template <class TOptions>
class FollowingPopUp : public Window<TOptions>, public Platform::IInjectable {
public:
    void InjectFrom(Platform::DiContainer& container) override { container.Inject(*this); }
    void Inject(Platform::TweenFactory& tweenFactory, const Platform::MainCamera& mainCamera, const Platform::ScreenMetrics& metrics) {
        tweens = &tweenFactory;
        camera = &mainCamera;
        screen = &metrics;
    }

    bool IsPopup() const override { return true; }
    bool IsBlockingDrag() const override { return false; }

    // The target is kept as a plain pointer and is not owned, so it must outlive its use here; it
    // reports its end by returning no anchor. A null or already anchorless target closes the
    // window, and InitInternal is not run.
    void Init(IFolowee* target) {
        if (!target || !target->Anchor()) {
            this->Close();
            return;
        }
        folowee = target;
        // Found before the first Place, which takes its units from this canvas. It is not looked
        // up again if the window later moves under another one.
        canvas = EnclosingCanvas();
        Place();
        InitInternal();
    }

    void AnimateShow(float duration, float delay) {
        if (!folowee || !folowee->Anchor()) {
            this->Close();
            return;
        }
        auto& transform = this->GetTransform();
        // Read before the scale is zeroed, so the window grows to its authored scale rather than
        // to 1.
        const auto full = transform.localScale;
        transform.localScale = glm::vec3(0.0f);
        tweens->Scale(transform, full, duration)->SetEase(Platform::Ease::OutBack)->SetDelay(delay);
        Place();
    }

protected:
    virtual void InitInternal() {}

    void LateUpdate() override {
        if (!folowee) return;
        if (!folowee->Anchor()) {
            // Cleared before closing, so later frames return early instead of closing again.
            folowee = nullptr;
            this->Close();
            return;
        }
        Place();
    }

private:
    // The anchor on screen, as an offset from the canvas centre in canvas units.
    void Place() {
        auto* drawing = camera->Get();
        auto anchor = folowee ? folowee->Anchor() : std::nullopt;
        // Without a camera or an anchor the window keeps its last position.
        if (!drawing || !anchor) return;
        const auto point = drawing->WorldToScreenPoint(*anchor);
        const auto size = canvas ? canvas->CanvasSize() : screen->Size();
        // Screen pixels become a fraction, then canvas units from the centre: x 750 on a 1000
        // pixel screen with a 500 unit canvas gives (0.75 - 0.5) * 500 = 125.
        this->GetTransform().localPosition = glm::vec3((point.x / screen->Width() - 0.5f) * size.x,
                                                       (point.y / screen->Height() - 0.5f) * size.y, 0.0f);
    }

    // Walks up from the window's own object, so the nearest canvas wins; with none, Place falls
    // back to the screen size.
    Platform::Canvas* EnclosingCanvas() const {
        for (auto* object = &this->Owner(); object; object = object->Parent())
            if (auto* found = object->template GetComponent<Platform::Canvas>()) return found;
        return nullptr;
    }

    IFolowee* folowee = nullptr;
    Platform::Canvas* canvas = nullptr;
    Platform::TweenFactory* tweens = nullptr;
    const Platform::MainCamera* camera = nullptr;
    const Platform::ScreenMetrics* screen = nullptr;
};

}  // namespace Corvid::Ui
