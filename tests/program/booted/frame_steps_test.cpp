// The browser's frames: each runs the fixed steps its real time holds, so long frames (software
// WebGL takes up to 150 ms) change how often the game is drawn, never how it plays.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/frame_loop.h"
#include "app/scenes.h"
#include "game/splotter.h"
#include "support/program_boot.h"

namespace {

using Splotter::FrameSteps;

TEST(FrameSteps, RunTheStepsTheFramesRealTimeHoldsCarryingTheRest) {
    struct Case {
        const char* what;
        double frameSeconds;
        int frames;
        std::vector<int> firstSteps;  // the steps of the first frames
        int totalSteps;
    };
    const Case cases[] = {
        {"frames of 150 ms", 0.150, 20, {9, 9, 9}, 180},
        {"frames of one step", 1.0 / 60.0, 60, {1, 1, 1}, 60},
        {"frames of half a step", 1.0 / 120.0, 120, {0, 1, 0, 1}, 60},
        {"frames of 2.4 steps", 0.040, 5, {2, 2, 3, 2, 3}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameSteps steps;
        std::vector<int> seen;
        int total = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int n = steps.For(c.frameSeconds);
            if (seen.size() < c.firstSteps.size()) seen.push_back(n);
            total += n;
        }
        EXPECT_EQ(seen, c.firstSteps);
        EXPECT_EQ(total, c.totalSteps);
    }
}

TEST(FrameSteps, AStallRunsAQuarterOfASecondAndLeavesNothingOwed) {
    FrameSteps steps;
    EXPECT_EQ(steps.For(5.0), FrameSteps::MaxSteps) << "a tab in the background does not leap the game ahead";
    EXPECT_EQ(steps.For(1.0 / 60.0), 1) << "the stalled time is dropped, not stepped later";
    EXPECT_EQ(steps.For(-1.0), 0) << "a clock that went back steps nothing";
}

// What the bot did on level 2 and the step the program quit at, `levels = 1` ending the run once the
// level's result window is up.
struct BotRun {
    std::vector<Orvane::Splotter::AutoPlayedLevel> levels;
    long steps = 0;
};

// `frameSeconds` of real time a frame, stepped as the page steps them; 0: one fixed step a frame,
// as the desktop's headless run.
BotRun PlayLevelTwo(double frameSeconds) {
    Testing::TestEngine test;
    auto record = std::make_shared<Orvane::Splotter::AutoPlayRecord>();
    Testing::ProgramBoot boot(test, [&](Splotter::LoaderSetup& setup) {
        setup.autoplay = {true, 1};
        setup.autoplayRecord = record;
        setup.startLevel = 2;
    });
    FrameSteps due;
    BotRun run;
    auto& engine = test.Engine();
    for (int frame = 0; frame < 60 * 60 * 5 && !engine.App().quitRequested; ++frame) {
        if (frameSeconds > 0) {
            run.steps += Splotter::RunSteps(engine, due.For(frameSeconds)).steps;
        } else {
            engine.Step(FrameSteps::FixedStep);
            ++run.steps;
        }
    }
    run.levels = record->levels;
    return run;
}

TEST(FrameSteps, TheBotPlaysLongFramesAsItPlaysTheFixedStep) {
    const BotRun fixed = PlayLevelTwo(0.0);
    ASSERT_EQ(fixed.levels.size(), 1u) << "level 2 did not end in five minutes of play";
    EXPECT_EQ(fixed.levels.front().number, 2);
    EXPECT_TRUE(fixed.levels.front().won) << "the bot wins level 2 on the fixed step";

    const BotRun slow = PlayLevelTwo(0.150);
    ASSERT_EQ(slow.levels.size(), 1u);
    EXPECT_EQ(slow.levels.front().won, fixed.levels.front().won);
    EXPECT_EQ(slow.levels.front().levelScore, fixed.levels.front().levelScore);
    EXPECT_EQ(slow.steps, fixed.steps) << "the same play ends at the same step, the frame it quits in cut short";
}

}  // namespace
