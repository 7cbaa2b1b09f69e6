#pragma once
// The failed window's line that says why the level was lost, from the loss reason the game keeps
// (a wrong colour, a dead end, no balls left). With no reason bound, or none recorded, the line is
// switched off and the card reads as before.

#include "game/hits/hit_report.h"
#include "level/levels.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"

namespace Orvane::Splotter {

class LossReasonLabel final : public Platform::Component, public virtual Platform::IInjectable {
public:
    Platform::Text* label = nullptr;  // authored, or the text on this object

    // The reason is optional: a build without one shows no line.
    void InjectFrom(Platform::DiContainer& container) override;

protected:
    void Start() override;
    void OnDestroy() override { switched.Disconnect(); }

private:
    void Refresh();

    Corvid::Localization::L10n* localization = nullptr;
    const ILevelLossReason* reason = nullptr;
    Levels::ILevelProvider* levels = nullptr;  // for what the level asks of a sector
    Platform::SignalBus* signalBus = nullptr;
    Platform::Connection switched;
};

}  // namespace Orvane::Splotter
