#pragma once
// The ball-colour queue: the level's own ball colours first, then (on levels that ask for it)
// generated colours that keep, for every painted colour on the disc, about as many balls waiting or
// loaded as there are sectors of that colour.

#include <string>
#include <vector>

#include "game/hits/bullets_colors.h"
#include "game/level_view/level_view.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

class BulletsColorProvider final : public IBulletsColorProvider {
public:
    struct QueuedColor {
        std::string color;          // colour id
        bool isLevelColor = false;  // from the level's BallColors; false: generated
        bool operator==(const QueuedColor&) const = default;
    };

    BulletsColorProvider(ILevelViewProvider& levelViewProvider, Levels::ILevelProvider& levelProvider,
                         IPaletteProvider& paletteProvider, ColorsGenerationSettings& colorsGenerationSettings, Levels::IRandom& random)
        : levelViewProvider(levelViewProvider), levelProvider(levelProvider), paletteProvider(paletteProvider),
          colorsGenerationSettings(colorsGenerationSettings), random(random) {}

    std::vector<std::string> ActiveColors() const override;
    std::vector<std::string> WaitingColors() const override;
    int WaitingCount() const override { return static_cast<int>(colors.size()); }
    int ActiveCount() const override { return static_cast<int>(activeColors.size()); }
    std::string FrontActiveColor() const override { return activeColors.empty() ? std::string() : activeColors.front().color; }
    void Setup() override;
    std::vector<std::string> GetColors(int count) override;
    std::string GetNextColor() override;
    void UseCurrentColor() override;
    std::string GetActiveColor() const override;

    const std::vector<QueuedColor>& Waiting() const { return colors; }  // for tests and tools
    const std::vector<QueuedColor>& Loaded() const { return activeColors; }

private:
    const Levels::LevelConfig& CurrentConfig() const;  // none is a fault of the flow
    HitTarget& Target() const;
    // Matches the waiting generated colours to the sectors still in play.
    void UpdateGeneratedColors();

    ILevelViewProvider& levelViewProvider;
    Levels::ILevelProvider& levelProvider;
    IPaletteProvider& paletteProvider;
    ColorsGenerationSettings& colorsGenerationSettings;
    Levels::IRandom& random;

    std::vector<QueuedColor> colors;        // waiting, next first
    std::vector<QueuedColor> activeColors;  // loaded in the weapon, front first
};

}  // namespace Orvane::Splotter
