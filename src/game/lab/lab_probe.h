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
#include "game/level_view/level_view.h"
#include "level/levels.h"
#include "platform/di.h"
#include "saves/saves.h"
#include "ui/ui.h"

namespace Orvane::Splotter::Lab {

class ILabProbe {
public:
    virtual ~ILabProbe() = default;
    virtual Levels::LevelState State() const = 0;
    virtual bool Ready() const = 0;           // a tap now fires a ball
    virtual long Hits() const = 0;            // resolved hits (HitProcessed) so far
    virtual int AuthoredLevels() const = 0;   // tutorials and main entries of the level order
    // What a ball arriving now would do: the struck sector's place among the sectors in play and the
    // rule book's result, in one number; -1 when nothing would be struck. Asks the real target and
    // rules, so it may draw from the game's random source: only for a copy that is thrown away.
    virtual int ArrivalNow() const = 0;
    virtual glm::quat DiscPose() const = 0;   // the target's rotation now
    virtual glm::vec2 TapPoint() const = 0;   // a point of the play field that no UI covers
    // The sectors in play (colour, size, raised) and the balls loaded and waiting, as one number:
    // two decision points with the same key differ only in the disc's turn and the clock.
    virtual std::uint64_t PlayKey() const = 0;
    // Where to tap to close a window that holds the level's start (a tutorial), once it takes taps.
    virtual std::optional<glm::vec2> BlockingWindowButton() const = 0;
};

// What the program asks of the lab for this run; bound by the program's assembly.
struct LabRun {
    bool ledger = false;                 // list the levels that end without the bot (a replay)
    bool probe = false;                  // a solver run: make the probe, block saving
    ILabProbe* published = nullptr;      // the probe, once the container made it
};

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
