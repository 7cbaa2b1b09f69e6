#pragma once
// The game as the level solver sees it: read-only questions about the level in play, asked between
// frames by a program that steps the engine itself. It is made only for a solver run, when it also
// blocks saving: the solver copies the whole process at every decision, and no copy may write the
// save or leave a save half-packed on a worker thread that the copy does not have.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

#include "game/hits/bullets_color_provider.h"
#include "game/hits/bullets_colors.h"
#include "game/hits/hit_resolver.h"
#include "game/lab/lab_run.h"
#include "game/level_view/level_view.h"
#include "level/levels.h"
#include "platform/di.h"
#include "saves/saves.h"
#include "ui/ui.h"

namespace Orvane::Splotter::Lab {

class LabProbe final : public ILabProbe, public Platform::IInitializable {
public:
    LabProbe(LabRun& run, Levels::ILevelStateProvider& states, Levels::LevelBasedConfigs& configs, ILevelViewProvider& views,
             BulletsColorProvider& colors, IHitResolver& rules, Platform::SignalBus& bus, Corvid::Saves::ISaveContext& saves,
             Corvid::Ui::UiBuilder& windows);

    void Initialize() override;

    Levels::LevelState State() const override { return states.CurrentState(); }
    bool Ready() const override;
    long Hits() const override { return hits; }
    int AuthoredLevels() const override;
    int ArrivalNow() const override;
    glm::quat DiscPose() const override;
    glm::vec2 TapPoint() const override;
    std::uint64_t PlayKey() const override;
    std::optional<glm::vec2> BlockingWindowButton() const override;

private:
    LabRun& run;
    Levels::ILevelStateProvider& states;
    Levels::LevelBasedConfigs& configs;
    ILevelViewProvider& views;
    BulletsColorProvider& colors;  // the whole queue, the waiting balls too
    IHitResolver& rules;
    Platform::SignalBus& bus;
    Corvid::Saves::ISaveContext& saves;
    Corvid::Ui::UiBuilder& windows;
    long hits = 0;
    Platform::Connection hitProcessed;
};

}  // namespace Orvane::Splotter::Lab
