// What a run adds beside the game follows its options alone: the bot brings the ledger with it, a
// replay asks for the ledger without the bot, and a program that bound no options gets nothing.

#include <gtest/gtest.h>

#include "game/autoplay/auto_player.h"
#include "game/autoplay/human_player.h"
#include "game/lab/lab_probe.h"
#include "game/lab/run_extras.h"

namespace {

using namespace Orvane::Splotter;
using Lab::ExtrasChoice;
using Lab::LabRun;

TEST(RunExtras, TheRunsOptionsChooseItsParts) {
    const AutoPlay botOn{.enabled = true}, botOff{};
    const HumanPlay humanOn{.enabled = true}, humanOff{};
    const LabRun replay{.ledger = true}, solver{.probe = true}, plain{};
    struct Case {
        const char* name;
        const AutoPlay* autoplay;
        const HumanPlay* human;
        const LabRun* lab;
        ExtrasChoice chosen;
    };
    const Case cases[] = {
        {"no options bound", nullptr, nullptr, nullptr, {}},
        {"options all off", &botOff, &humanOff, &plain, {}},
        {"the bot", &botOn, nullptr, nullptr, {.ledger = true, .bot = true}},
        {"the model player", &botOff, &humanOn, nullptr, {.human = true}},
        {"a replay", nullptr, nullptr, &replay, {.ledger = true}},
        {"a solver run", &botOff, &humanOff, &solver, {.probe = true}},
        {"the bot in a solver run", &botOn, nullptr, &solver, {.ledger = true, .bot = true, .probe = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chosen = Lab::ChooseExtras(c.autoplay, c.human, c.lab);
        EXPECT_EQ(chosen.ledger, c.chosen.ledger);
        EXPECT_EQ(chosen.bot, c.chosen.bot);
        EXPECT_EQ(chosen.human, c.chosen.human);
        EXPECT_EQ(chosen.probe, c.chosen.probe);
    }
}

}  // namespace
