/*
 * Turns the run's options into a choice, builds the chosen parts once in the constructor, and
 * passes Initialize and Tick on to those that exist. A null pointer means the part was not asked
 * for.
 */
#include "game/lab/run_extras.h"

#include "game/autoplay/auto_player.h"
#include "game/autoplay/human_player.h"
#include "game/lab/lab_probe.h"
#include "game/lab/run_ledger.h"

namespace Orvane::Splotter::Lab {

ExtrasChoice ChooseExtras(const AutoPlay* autoplay, const HumanPlay* human, const LabRun* lab) {
    ExtrasChoice choice;
    choice.bot = autoplay && autoplay->enabled;
    choice.human = human && human->enabled;
    choice.probe = lab && lab->probe;
    // An enabled bot brings the ledger with it, even when no lab options are bound.
    choice.ledger = choice.bot || (lab && lab->ledger);
    return choice;
}

RunExtras::RunExtras(Platform::DiContainer& container) {
    const auto choice = ChooseExtras(container.TryResolve<AutoPlay>(), container.TryResolve<HumanPlay>(), container.TryResolve<LabRun>());
    if (choice.ledger) ledger = container.Instantiate<RunLedger>();
    if (choice.bot) bot = container.Instantiate<AutoPlayer>();
    if (choice.human) human = container.Instantiate<HumanPlayer>();
    if (choice.probe) probe = container.Instantiate<LabProbe>();
}

// Defaulted here because the header only forward-declares the parts, and unique_ptr needs their
// complete types to delete them.
RunExtras::~RunExtras() = default;

void RunExtras::Initialize() {
    if (ledger) ledger->Initialize();
    if (bot) bot->Initialize();
    if (human) human->Initialize();
    if (probe) probe->Initialize();
}

void RunExtras::Tick() {
    if (ledger) ledger->Tick();
    if (bot) bot->Tick();
    if (human) human->Tick();
}

}  // namespace Orvane::Splotter::Lab
