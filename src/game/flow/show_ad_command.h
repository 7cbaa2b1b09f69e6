#pragma once
// An interstitial after a level: the advertiser is asked for the placement at the current level
// number, and only a yes shows one; the command ends when the advertisement has. The level loop binds
// neither command to a signal: the game shows no interstitial.

#include <string>

#include "ads/ads.h"
#include "core/core.h"
#include "level/levels.h"

namespace Orvane::Splotter {

class ShowAdCommand : public Corvid::Command {
public:
    ShowAdCommand(Corvid::Advertising::IAdvertiser& advertiser, Corvid::Advertising::IAdEventTracker& ads,
                  Levels::ILevelProvider& levels)
        : advertiser(advertiser), ads(ads), levels(levels) {}

protected:
    virtual std::string Placement() const = 0;
    Platform::Task<> Execute() override;

private:
    Corvid::Advertising::IAdvertiser& advertiser;
    Corvid::Advertising::IAdEventTracker& ads;
    Levels::ILevelProvider& levels;
};

class ShowLevelCompletedAdCommand final : public ShowAdCommand {
public:
    using ShowAdCommand::ShowAdCommand;

protected:
    std::string Placement() const override { return "LevelCompleted"; }
};

class ShowLevelFailedAdCommand final : public ShowAdCommand {
public:
    using ShowAdCommand::ShowAdCommand;

protected:
    std::string Placement() const override { return "LevelFailed"; }
};

}  // namespace Orvane::Splotter
