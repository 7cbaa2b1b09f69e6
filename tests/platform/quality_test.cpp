// Quality levels: the automatic fallback, fed frame times on a fake clock (no wall clock), and the
// chosen level kept in the preference store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Platform;

constexpr double PacedTurnMs = 1000.0 / 60.0;  // a turn of the loop at 60 fps

class RecordingQualityTarget final : public IQualityTarget {
public:
    void ApplyQuality(const QualityLevel& level) override { applied.push_back(level.name); }
    std::vector<std::string> applied;
};

struct QualityFallbackRun : ::testing::Test {
    Testing::TempDir folder;
    PreferenceStore store{folder.Path()};
    QualitySettings settings{store};
    QualityFallback fallback{settings};
    LogCapture log;

    // `frames` frames of `workMs` work, each turn at least a paced frame long (a slow one is its work).
    int Feed(int frames, double workMs) {
        int steps = 0;
        for (int i = 0; i < frames; ++i) steps += fallback.Frame(workMs, std::max(workMs, PacedTurnMs)) ? 1 : 0;
        return steps;
    }
    std::vector<std::string> QualityLines() const {
        std::vector<std::string> lines;
        for (auto& text : log.Texts(LogLevel::Info))
            if (text.starts_with("Quality: ")) lines.push_back(text);
        return lines;
    }
};

TEST_F(QualityFallbackRun, SlowFramesStepDownOneLevelPerTwoSecondsAndStopAtTheCheapest) {
    // 22.9 ms frames: two seconds are 88 of them; the step comes on the frame that completes the window.
    EXPECT_EQ(Feed(87, 22.9), 0);
    EXPECT_EQ(settings.Current().name, std::string("High"));
    EXPECT_EQ(Feed(1, 22.9), 1);
    EXPECT_EQ(settings.Current().name, std::string("Medium"));
    // The window starts again at the new level: another two seconds before the next step.
    EXPECT_EQ(Feed(87, 22.9), 0);
    EXPECT_EQ(Feed(1, 22.9), 1);
    EXPECT_EQ(settings.Current().name, std::string("Low"));
    EXPECT_EQ(Feed(600, 40.0), 0);  // nothing cheaper than Low
    EXPECT_EQ(QualityLines(), (std::vector<std::string>{"Quality: High -> Medium (median frame 22.9 ms over 2 s)",
                                                        "Quality: Medium -> Low (median frame 22.9 ms over 2 s)"}));
}

TEST_F(QualityFallbackRun, NeverStepsUpWhenFramesGetFastAgain) {
    Feed(88, 25.0);
    ASSERT_EQ(settings.Current().name, std::string("Medium"));
    EXPECT_EQ(Feed(60 * 60, 2.0), 0);  // a minute of quick frames
    EXPECT_EQ(settings.Current().name, std::string("Medium"));
    EXPECT_EQ(QualityLines().size(), 1u);
}

TEST_F(QualityFallbackRun, OnlyTheMedianOfTheLastTwoSecondsCounts) {
    struct Run {
        int repeats;
        std::vector<double> pattern;  // work ms of successive frames, repeated
    };
    struct Case {
        const char* what;
        std::vector<Run> runs;
        int expectedIndex;
    };
    std::vector<Case> cases{
        {"within budget, paced", {{600, {12.0}}}, 0},
        {"just within the budget", {{600, {16.7}}}, 0},
        {"just over the budget, for two seconds", {{120, {16.8}}}, 1},
        {"slow, but not yet two seconds of it", {{80, {24.0}}}, 0},
        {"a spike on every third frame", {{600, {4.0, 4.0, 60.0}}}, 0},
        {"slow on two frames of three", {{200, {4.0, 60.0, 60.0}}}, 2},
        {"a slow second at the start, then quick", {{40, {30.0}}, {600, {8.0}}}, 0},
        {"slow after a long quick stretch", {{6000, {8.0}}, {60, {30.0}}}, 1},
    };
    for (auto& c : cases) {
        Testing::TempDir caseFolder;
        PreferenceStore caseStore(caseFolder.Path());
        QualitySettings caseSettings(caseStore);
        QualityFallback caseFallback(caseSettings);
        for (auto& run : c.runs)
            for (int i = 0; i < run.repeats; ++i)
                for (double work : run.pattern) caseFallback.Frame(work, std::max(work, PacedTurnMs));
        EXPECT_EQ(caseSettings.CurrentIndex(), c.expectedIndex) << c.what;
    }
}

TEST_F(QualityFallbackRun, AChoiceStartsTheWatchAfresh) {
    Feed(60, 30.0);      // 1.8 s of slow frames at High
    settings.Choose(1);  // the selector: its level's frames are watched from scratch
    EXPECT_EQ(Feed(60, 30.0), 0);  // 1.8 s at the chosen level
    EXPECT_EQ(settings.Current().name, std::string("Medium"));
    EXPECT_EQ(Feed(10, 30.0), 1);
    EXPECT_EQ(settings.Current().name, std::string("Low"));
}

TEST(QualitySettings, TheChosenLevelIsStoredAndTheRunsOwnStepsAreNot) {
    Testing::TempDir folder;
    RecordingQualityTarget target;
    {
        PreferenceStore store(folder.Path());
        QualitySettings settings(store);
        settings.Attach(&target);
        settings.Choose(QualityIndexOf("Medium"));
        ASSERT_TRUE(settings.StepDown());
        EXPECT_FALSE(settings.StepDown());
        settings.UseForRun(0);
    }
    EXPECT_EQ(target.applied, (std::vector<std::string>{"High", "Medium", "Low", "High"}));
    PreferenceStore reopened(folder.Path());  // a new launch reads the file again
    EXPECT_EQ(QualitySettings(reopened).Current().name, std::string("Medium"));
}

TEST(QualitySettings, AStoredNameThatIsNoLevelGivesHigh) {
    Testing::TempDir folder;
    PreferenceStore store(folder.Path());
    store.SetString(QualitySettings::PreferenceKey, "Ultra");
    LogCapture log;
    EXPECT_EQ(QualitySettings(store).Current().name, std::string("High"));
    EXPECT_TRUE(log.Contains("Stored quality \"Ultra\" is not a quality level"));
    store.SetString(QualitySettings::PreferenceKey, "Low");
    EXPECT_EQ(QualitySettings(store).Current().name, std::string("Low"));
}

}  // namespace
