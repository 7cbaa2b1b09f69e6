#pragma once
// The sentence that names a miss ("Red does not match blue"), shown the moment a ball misses and
// kept on screen while the level ends, until the failed window, which repeats it, has opened; a new
// level start clears it. It lives beside the windows, not in the game window, which closes as soon
// as the level ends.

#include <string>

#include "game/hits/hit_report.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class MissExplanation final : public Platform::Component, public Platform::InjectedByMethod<MissExplanation> {
public:
    Platform::CanvasGroup* canvasGroup = nullptr;  // authored, or the group on this object
    Platform::Text* label = nullptr;               // authored, or the first text below

    void Inject(Corvid::Localization::L10n& l10n, Platform::SignalBus& bus, Corvid::Ui::UiBuilder& builder);

    bool IsShowing() const { return showing; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const SectorStruck& struck);
    void Hide();

    Corvid::Localization::L10n* localization = nullptr;
    Platform::SignalBus* signalBus = nullptr;
    Corvid::Ui::UiBuilder* windows = nullptr;
    bool showing = false;
    Platform::Connection struck;
    Platform::Connection started;
};

}  // namespace Orvane::Splotter
