#pragma once
// What a run adds beside the game when the command line asks for it: the bot, the model of a person
// playing, the ledger of the levels played and the solver's probe. The game binds RunExtras always;
// it makes only the parts the run's options ask for, and none when the program bound no options (a
// harness of a few modules). It ticks where the game bound it, last, so every part reads the frame's
// settled state; within it the ledger ticks before the bot, so a level the bot ends is listed first.

#include <memory>

#include "platform/di.h"

namespace Orvane::Splotter {

struct AutoPlay;
struct HumanPlay;
class AutoPlayer;
class HumanPlayer;

namespace Lab {

struct LabRun;
class LabProbe;
class RunLedger;

// The parts a run's options ask for.
struct ExtrasChoice {
    bool ledger = false;  // the bot's run and a replay both print the levels played
    bool bot = false;
    bool human = false;
    bool probe = false;

    bool operator==(const ExtrasChoice&) const = default;
};

// Absent options ask for nothing.
ExtrasChoice ChooseExtras(const AutoPlay* autoplay, const HumanPlay* human, const LabRun* lab);

class RunExtras final : public Platform::IInitializable, public Platform::ITickable {
public:
    // Makes the chosen parts through the container, as a factory does.
    explicit RunExtras(Platform::DiContainer& container);
    ~RunExtras() override;

    void Initialize() override;
    void Tick() override;

private:
    std::unique_ptr<RunLedger> ledger;
    std::unique_ptr<AutoPlayer> bot;
    std::unique_ptr<HumanPlayer> human;
    std::unique_ptr<LabProbe> probe;
};

}  // namespace Lab
}  // namespace Orvane::Splotter
