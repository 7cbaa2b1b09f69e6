#pragma once
// The revive offer, first on ProcessFail, ahead of the loss it may prevent. When a revive is allowed
// it holds its sequence while the revive window is open:
//
//   refused (control or countdown)  -> released: the sequence goes on and fires LevelFailing
//   revived (rewarded ad watched)   -> play time runs again, the revive is counted, and the command
//                                      cancels and releases: the sequence ends, no LevelFailing
//   window gone without an answer   -> cancels and releases: nothing more happens for this fail
//
// Whatever the outcome, the sequence ends: none stays locked holding its command and signal.

#include "core/core.h"
#include "level/attempts/time_counter.h"
#include "level/revive/revive_controller.h"
#include "ui/ui.h"

namespace Orvane::Levels {

class TryReviveCommand final : public Corvid::Command {
public:
    TryReviveCommand(Corvid::Ui::UiBuilder& windows, ITimeCounterController& timers, ReviveController& revives)
        : windows(windows), timers(timers), revives(revives) {}

protected:
    Platform::Task<> Execute() override;

private:
    enum class Answer { Refused, Revived, Dismissed };

    Corvid::Ui::UiBuilder& windows;
    ITimeCounterController& timers;
    ReviveController& revives;
};

}  // namespace Orvane::Levels
