#pragma once
// The device check on the way from the game scene to the home screen: devices below Android API
// level 28 draw the target's sectors with the palette's backup material.
//
// The engine has no Android here: the API level comes from the platform's bridge, which knows it
// only when given one. Off Android, or when the level cannot be read, the check says so and keeps
// the default material, and the game still reaches the home screen.

#include "core/core.h"
#include "game/settings/palette_settings.h"
#include "platform/services.h"

namespace Orvane::Splotter {

class CheckDeviceCompabilityCommand final : public Corvid::Command {
public:
    static constexpr int TargetVersion = 28;

    CheckDeviceCompabilityCommand(const Platform::IAndroidSystemClasses& android, const Corvid::AppEnvironment& environment,
                                  PaletteSettings& palette)
        : android(android), environment(environment), palette(palette) {}

protected:
    Platform::Task<> Execute() override;

private:
    std::optional<int> ReadApiLevel() const;

    const Platform::IAndroidSystemClasses& android;
    const Corvid::AppEnvironment& environment;
    PaletteSettings& palette;
};

}  // namespace Orvane::Splotter
