#pragma once
// The first step of a lost level: the current level's target stops turning.

#include "core/core.h"
#include "game/level_view/level_view.h"

namespace Orvane::Splotter {

class StopTargetCommand final : public Corvid::Command {
public:
    explicit StopTargetCommand(ILevelViewProvider& views) : views(views) {}

protected:
    Platform::Task<> Execute() override {
        if (auto* view = views.Level(); view && view->HitTarget) view->HitTarget->Stop();
        return Platform::Task<>::Completed();
    }

private:
    ILevelViewProvider& views;
};

}  // namespace Orvane::Splotter
