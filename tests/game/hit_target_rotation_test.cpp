// The target's rotation: eased speed changes, pattern steps counted in turns, reversals through
// standstill and the stop, frame by frame at 60 frames a second.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "game/splotter_installer.h"
#include "game/target/hit_target_rotation.h"
#include "level/configs/level_config.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;
using Orvane::Levels::Level;
using Orvane::Levels::LevelConfig;

constexpr float Slow = 30.0f, Fast = 60.0f;  // with Smoothing 6: 180 and 360 degrees a second
constexpr float Smoothing = 6.0f;

class FixedLevel final : public Orvane::Levels::ILevelProvider {
public:
    explicit FixedLevel(std::string pattern) {
        auto config = std::make_shared<LevelConfig>();
        config->MovementPattern = std::move(pattern);
        level = Level{1, config};
    }
    int CurrentLevelNumber() const override { return 1; }
    const std::optional<Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    Level GetLevelByNumber(int) override { return *level; }

private:
    std::optional<Level> level;
};

PatternStepData Step(float turns, const char* mode, RotationDirection direction = RotationDirection::Clockwise) {
    return {turns, mode, direction};
}

ChartRotationSettings Settings(float speedChangingTime, std::vector<PatternStepData> steps) {
    ChartRotationSettings settings;
    settings.RotationSpeedChangeSettings = {Smoothing, speedChangingTime, Platform::Curve::Linear(0.0f, 1.0f)};
    settings.speedSettings = {{"slow", Slow}, {"fast", Fast}};
    settings.movementPatterns = {{"test", std::move(steps)},
                                 {"Endless_Default_Clockwise", {Step(1.0f, "slow")}}};
    return settings;
}

// One frame's observable state.
struct Sample {
    long frame;
    float target, speed, total, yaw;
    int step;
    bool changing, allowed;
};

class Rotation : public ::testing::Test {
protected:
    void Start(ChartRotationSettings value, std::string pattern = "test") {
        settings = std::move(value);
        levels = std::make_unique<FixedLevel>(std::move(pattern));
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
        rotation = &object.AddComponent<HitTargetRotation>();
        rotation->Inject(*levels, settings, test.Engine().GetTime());
        rotation->StartRotation();
    }
    // Yaw in degrees, unwrapped against the previous sample so whole turns add up.
    float Yaw() const {
        glm::quat q = rotation->GetTransform().localRotation;
        float yaw = glm::degrees(2.0f * std::atan2(q.y, q.w));
        if (!samples.empty()) yaw += 360.0f * std::round((samples.back().yaw - yaw) / 360.0f);
        return yaw;
    }
    void Run(int frames, float frameTime = Testing::TestEngine::FixedStep) {
        for (int i = 0; i < frames; ++i) {
            test.Engine().StepFrames(1, frameTime);
            samples.push_back({test.Frame(), rotation->TargetRotationSpeed(), rotation->CurrentSpeed(), rotation->TotalRotation(), Yaw(),
                               rotation->PatternStep(), rotation->SpeedChanging(), rotation->RotationAllowed()});
        }
    }
    // The first sample from `from` on whose target speed is `target`, or -1.
    int FirstWithTarget(float target, size_t from = 0) const {
        for (size_t i = from; i < samples.size(); ++i)
            if (samples[i].target == target) return int(i);
        return -1;
    }

    Testing::TestEngine test;
    ChartRotationSettings settings;
    std::unique_ptr<FixedLevel> levels;
    HitTargetRotation* rotation = nullptr;
    std::vector<Sample> samples;  // samples[i] is after frame i + 1 of the run
};

// Frames of 0.3 s against changes of 1 s: the change ends on the frame its time first passes
// 0.9 s, so no turn is counted inside a change and the frame after it is the first that counts.
constexpr float LongFrame = 0.3f;

TEST(ChartRotationSettingsLookups, ModesAndPatternsMatchIgnoringCaseAndFallBack) {
    auto settings = Settings(0.5f, {Step(1, "slow")});
    settings.movementPatterns.push_back({"ZigZag", {Step(2, "fast")}});
    struct ModeCase {
        const char* mode;
        float value;
    };
    for (auto c : {ModeCase{"FAST", Fast}, ModeCase{"fAsT", Fast}, ModeCase{"slow", Slow}, ModeCase{"unknown", Slow}, ModeCase{"", Slow}})
        EXPECT_EQ(settings.GetSpeedData(c.mode).Value, c.value) << c.mode;
    struct PatternCase {
        const char* id;
        const char* found;
    };
    for (auto c : {PatternCase{"zigzag", "ZigZag"}, PatternCase{"ZIGZAG", "ZigZag"}, PatternCase{"Test", "test"},
                   PatternCase{"missing", "Endless_Default_Clockwise"}, PatternCase{"", "Endless_Default_Clockwise"}}) {
        const auto* pattern = settings.GetMovementPattern(c.id);
        ASSERT_NE(pattern, nullptr) << c.id;
        EXPECT_EQ(pattern->Id, c.found) << c.id;
    }

    settings.movementPatterns.erase(settings.movementPatterns.begin() + 1);  // the default
    EXPECT_EQ(settings.GetMovementPattern("missing"), nullptr);
    EXPECT_NE(settings.GetMovementPattern("zigzag"), nullptr);
    settings.speedSettings.clear();
    EXPECT_THROW(settings.GetSpeedData("slow"), std::logic_error);
}

TEST_F(Rotation, StartsByEasingToTheLastStepsSpeedAlongTheCurve) {
    auto value = Settings(0.5f, {Step(1, "slow"), Step(1, "fast", RotationDirection::Counterclockwise)});
    value.RotationSpeedChangeSettings.RotationEasing = Platform::Curve{{{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}}};
    Start(value, "TEST");
    Run(60);
    EXPECT_EQ(samples[0].yaw, 0.0f) << "the first frame turns at the speed the change starts from";
    // 15 frames: a quarter second, half the change, where the curve gives 0.8.
    EXPECT_NEAR(samples[14].speed, -Fast * 0.8f, 0.5f);
    EXPECT_FLOAT_EQ(samples.back().speed, -Fast);
    EXPECT_FALSE(samples.back().changing);
    // Counterclockwise: the yaw falls by about speed × Smoothing degrees a second.
    EXPECT_NEAR(samples[59].yaw - samples[58].yaw, -Fast * Smoothing / 60.0f, 0.05f);
}

TEST_F(Rotation, ChangesShorterThanASecondNeverCountATurn) {
    Start(Settings(0.5f, {Step(0.1f, "fast"), Step(0.1f, "slow")}));
    Run(1200);
    EXPECT_EQ(samples.back().step, 0);
    EXPECT_EQ(samples.back().total, 0.0f);
    EXPECT_EQ(samples.back().target, Slow) << "the first speed for the whole level";
    EXPECT_GT(samples.back().yaw - samples.front().yaw, 360.0f * 9) << "while the disc keeps turning";
}

TEST_F(Rotation, StepsAdvanceAfterTheirTurnsAtThePreviousSpeed) {
    // Eases to slow (the last step) in 1 s; one turn at 180°/s counted from then on, then fast;
    // half a turn at 360°/s counted from 1 s after that change, then slow again.
    Start(Settings(1.0f, {Step(1, "fast"), Step(0.5f, "slow")}));
    Run(400);
    int toFast = FirstWithTarget(Fast);
    ASSERT_GE(toFast, 0);
    EXPECT_NEAR(toFast, 60 + 120, 2);
    EXPECT_EQ(samples[size_t(toFast)].step, 1);
    int toSlow = FirstWithTarget(Slow, size_t(toFast));
    ASSERT_GE(toSlow, 0);
    EXPECT_NEAR(toSlow - toFast, 60 + 30, 2);
    EXPECT_EQ(samples[size_t(toSlow)].step, 0);
    // The disc really turned about one turn while that turn was counted.
    EXPECT_NEAR(samples[size_t(toFast)].yaw - samples[59].yaw, 360.0f, 10.0f);
}

TEST_F(Rotation, AStepAtTheSameSpeedIsConsumedWithoutAChange) {
    Start(Settings(1.0f, {Step(1, "slow"), Step(2, "slow")}));
    Run(600);
    // Step 0 ends one turn (2 s) after the first second; step 1 two turns later, with no
    // second-long pause between, as no change began; then step 0 again after one more turn.
    std::vector<long> advances;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].step != samples[i - 1].step) advances.push_back(long(i));
        if (i > 70) {
            EXPECT_FALSE(samples[i].changing) << "frame " << i;
        }
        EXPECT_EQ(samples[i].target, Slow);
    }
    ASSERT_EQ(advances.size(), 3u);
    EXPECT_NEAR(advances[0], 180, 2);
    EXPECT_NEAR(advances[1] - advances[0], 240, 1);
    EXPECT_NEAR(advances[2] - advances[1], 120, 1);
    EXPECT_EQ(samples[size_t(advances[0])].total, 0.0f) << "its turns counter restarts";
}

TEST_F(Rotation, AReversalEasesThroughStandstillRestartingTheCountTwice) {
    // A change of 1.5 s counts turns in its last half second, so both restarts of the counter show.
    Start(Settings(1.5f, {Step(1, "slow", RotationDirection::Counterclockwise), Step(1, "slow")}));
    Run(600);
    int toZero = FirstWithTarget(0.0f, 1);
    ASSERT_GE(toZero, 0);
    EXPECT_EQ(samples[size_t(toZero)].total, 0.0f) << "restarted when the step was taken";
    int reversed = FirstWithTarget(-Slow, size_t(toZero));
    ASSERT_GE(reversed, 0);
    EXPECT_NEAR(reversed - toZero, 91, 1) << "the ease to standstill runs its full time";
    EXPECT_GT(samples[size_t(reversed) - 1].total, 0.0f) << "counted in the ease's last half second";
    EXPECT_EQ(samples[size_t(reversed)].total, 0.0f) << "restarted again once standing still";
    EXPECT_NEAR(samples[size_t(reversed) - 1].speed, 0.0f, 0.01f);
    for (size_t i = size_t(toZero); i < size_t(reversed); ++i) EXPECT_GE(samples[i].speed, 0.0f) << "no early turn the other way";
    EXPECT_LT(samples[size_t(reversed) + 30].speed, -Slow * 0.3f) << "then easing up the other way";
}

TEST_F(Rotation, NoZeroTurnStepFollowsAReversal) {
    // Step 0 reverses; step 1 turns zero times. The reversal's new speed is set once standstill is
    // reached, and step 1 waits for the first counting frame of that new change.
    Start(Settings(1.0f, {Step(1, "slow", RotationDirection::Counterclockwise), Step(0, "fast", RotationDirection::Counterclockwise),
                          Step(1, "slow")}));
    Run(40, LongFrame);
    int toZero = FirstWithTarget(0.0f, 1);
    ASSERT_GE(toZero, 0);
    int reversed = FirstWithTarget(-Slow, size_t(toZero));
    ASSERT_GE(reversed, 0);
    EXPECT_EQ(reversed - toZero, 4) << "the ease to standstill";
    int zeroTurn = FirstWithTarget(-Fast, size_t(reversed));
    ASSERT_GE(zeroTurn, 0);
    EXPECT_EQ(zeroTurn - reversed, 5) << "four frames of the new change, then its first counting frame";
    EXPECT_EQ(samples[size_t(zeroTurn)].step, 2);
}

TEST_F(Rotation, ConsecutiveZeroTurnStepsEachGetAFullChange) {
    auto value = Settings(1.0f, {Step(1, "fast"), Step(0, "slow"), Step(0, "medium"), Step(3, "slow")});
    value.speedSettings.push_back({"medium", 45.0f});
    Start(value);
    Run(80, LongFrame);
    int toFast = FirstWithTarget(Fast);
    ASSERT_GE(toFast, 0);
    int toSlow = FirstWithTarget(Slow, size_t(toFast));
    int toMedium = FirstWithTarget(45.0f, size_t(toFast));
    ASSERT_GE(toSlow, 0);
    ASSERT_GE(toMedium, 0);
    EXPECT_EQ(toSlow - toFast, 4) << "straight after the change to fast ends";
    EXPECT_EQ(toMedium - toSlow, 4);
    EXPECT_EQ(samples[size_t(toSlow)].step, 2);
    EXPECT_EQ(samples[size_t(toMedium)].step, 3);
    // Step 3 then waits its three turns (81° counted a frame from the frame after the change ends).
    EXPECT_EQ(FirstWithTarget(Slow, size_t(toMedium)) - toMedium, 4 + 14);
}

TEST_F(Rotation, StopReplacesTheRunningChangeAndTheDiscComesToRest) {
    Start(Settings(1.5f, {Step(100, "slow")}));
    Run(120);
    bool replacedRan = false;
    rotation->ChangeRotationSpeedTo(Fast, [&] { replacedRan = true; });
    Run(10);
    rotation->StopRotation();
    EXPECT_TRUE(rotation->Stopped());
    Run(150);
    EXPECT_FALSE(replacedRan);
    EXPECT_FALSE(samples.back().allowed);
    EXPECT_EQ(samples.back().target, 0.0f);
    size_t stopEnds = 0;
    for (size_t i = 130; i < samples.size(); ++i)
        if (!samples[i].allowed) {
            stopEnds = i;
            break;
        }
    ASSERT_GT(stopEnds, 0u);
    EXPECT_NEAR(double(stopEnds), 130 + 90, 1);
    EXPECT_GT(std::abs(samples[135].yaw - samples[134].yaw), 0.5f) << "still turning while it eases";
    EXPECT_EQ(samples.back().yaw, samples[stopEnds].yaw) << "standing still once the ease ended";
    EXPECT_EQ(samples.back().total, samples[129].total) << "a stopped disc counts no turns";
}

TEST(RotationInjection, ATemplatesComponentGetsTheLevelTheSettingsAndTheFrameTime) {
    Testing::TestEngine test;
    auto settings = Settings(0.5f, {Step(1, "fast", RotationDirection::Counterclockwise)});
    FixedLevel level("TEST");
    Platform::DiContainer container;
    container.Bind<Orvane::Levels::ILevelProvider>().FromInstance(level);
    container.Bind<ChartRotationSettings>().FromInstance(settings);
    container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
    // As the scene injector sees a component: through its injectable face.
    Platform::ComponentRegistry registry;
    RegisterSplotterComponents(registry);
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
    Platform::TemplateContext context;
    auto* rotation = dynamic_cast<HitTargetRotation*>(&registry.AddTo(object, {{"type", "HitTargetRotation"}}, context));
    ASSERT_NE(rotation, nullptr);
    auto* injectable = dynamic_cast<Platform::IInjectable*>(rotation);
    ASSERT_NE(injectable, nullptr);
    injectable->InjectFrom(container);
    rotation->StartRotation();
    EXPECT_EQ(rotation->TargetRotationSpeed(), -Fast);
    test.Step(31);
    EXPECT_FLOAT_EQ(rotation->CurrentSpeed(), -Fast);
}

TEST_F(Rotation, AnUnknownPatternTurnsByTheDefaultOne) {
    Start(Settings(0.5f, {Step(1, "fast")}), "no such pattern");
    EXPECT_EQ(rotation->TargetRotationSpeed(), Slow);
}

}  // namespace

namespace {

// The disc turns speed × Smoothing degrees a second at any frame rate, exactly what the step
// counter counts, with the shipped Smoothing (where the per-frame factor used to clamp at 1).
TEST(RotationRate, DegreesPerSecondDoNotDependOnTheFrameRate) {
    constexpr float ShippedSmoothing = 60.0f, Normal = 1.0f;
    std::vector<float> rates;
    for (int fps : {20, 30, 60, 144}) {
        SCOPED_TRACE(fps);
        Testing::TestEngine test;
        ChartRotationSettings settings;
        settings.RotationSpeedChangeSettings = {ShippedSmoothing, 1.0f, Platform::Curve::Linear(0.0f, 1.0f)};
        settings.speedSettings = {{"normal", Normal}};
        settings.movementPatterns = {{"endless_default_clockwise", {Step(100.0f, "normal")}}};
        FixedLevel level("endless_default_clockwise");
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
        auto& rotation = object.AddComponent<HitTargetRotation>();
        rotation.Inject(level, settings, test.Engine().GetTime());
        rotation.StartRotation();
        const float dt = 1.0f / float(fps);
        test.Engine().StepFrames(fps * 2, dt);  // past the ease, which also starts the counting
        ASSERT_FALSE(rotation.SpeedChanging());
        float turned = 0.0f, counted = rotation.TotalRotation();
        glm::quat last = object.GetTransform().localRotation;
        for (int frame = 0; frame < fps * 3; ++frame) {
            test.Engine().StepFrames(1, dt);
            glm::quat now = object.GetTransform().localRotation;
            turned += glm::degrees(glm::angle(now * glm::inverse(last)));
            last = now;
        }
        counted = rotation.TotalRotation() - counted;
        rates.push_back(turned / 3.0f);
        EXPECT_NEAR(turned / 3.0f, Normal * ShippedSmoothing, Normal * ShippedSmoothing * 0.02f);
        EXPECT_NEAR(counted, turned, turned * 0.02f) << "the counter counts the real turn";
    }
    auto [lo, hi] = std::minmax_element(rates.begin(), rates.end());
    EXPECT_LE(*hi, *lo * 1.02f);
}

}  // namespace
