// Pointer sequences through the device layer, the actions, the drag and swipe processors and the provider.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "input/custom_input_settings.h"
#include "input/drag.h"
#include "input/input.h"
#include "input/input_logger.h"
#include "input/joystick.h"
#include "input/swipe.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Input;
using Platform::InputSystem;
using Platform::PointerDevice;

// Whole floats print without decimals, so (100, 200) becomes "100,200", the form the expected
// lists use.
std::string P(glm::vec2 v) { return fmt::format("{},{}", v.x, v.y); }

// Every provider event as a short line, in the order raised.
struct Recorder {
    // The handlers capture this, so a recorder must stay at one address for as long as it is
    // subscribed. The fixture holds it through a unique_ptr for that reason to hold.
    explicit Recorder(IInputProvider& p) {
        c.push_back(p.OnTap().Subscribe([this](glm::vec2 v) { lines.push_back("tap " + P(v)); }));
        c.push_back(p.OnPointerDown().Subscribe([this](glm::vec2 v) { lines.push_back("down " + P(v)); }));
        c.push_back(p.OnPointerMove().Subscribe([this](glm::vec2 v) { lines.push_back("move " + P(v)); }));
        c.push_back(p.OnPointerUp().Subscribe([this](glm::vec2 v) { lines.push_back("up " + P(v)); }));
        // Builds one handler per event kind. The line lists start, previous and current position,
        // so "drag 100,100>110,100>130,100" is a drag begun at 100 that has just moved from 110 to
        // 130. The captured kind is a string literal, so the pointer stays valid.
        auto drag = [this](const char* kind) {
            return [this, kind](const Drags::Drag& d) {
                lines.push_back(fmt::format("{} {}>{}>{}", kind, P(d.StartPosition), P(d.PreviousPosition), P(d.CurrentPosition)));
            };
        };
        c.push_back(p.OnDragStart().Subscribe(drag("dragstart")));
        c.push_back(p.OnDrag().Subscribe(drag("drag")));
        c.push_back(p.OnDragEnd().Subscribe(drag("dragend")));
        c.push_back(p.OnSwipe().Subscribe([this](const Swipes::Swipe& s) { lines.push_back("swipe " + s.ToString()); }));
    }
    std::vector<std::string> lines;
    std::vector<Platform::Connection> c;
};

// One step of a scripted sequence. The frame count applies to every kind: the pointer helpers
// leave it at 1, and a Wait ignores the coordinates.
struct Op {
    enum Kind { Down, Move, Up, Wait } kind;
    float x = 0, y = 0;
    int frames = 1;
};
Op Down(float x, float y) { return {Op::Down, x, y}; }
Op Move(float x, float y) { return {Op::Move, x, y}; }
Op Up(float x, float y) { return {Op::Up, x, y}; }
Op Wait(int frames) { return {Op::Wait, 0, 0, frames}; }

// The distances are in pixels, the time in seconds and the angle in degrees. The angle sets how
// far a flick may lean from a direction: a 45 degree diagonal matches nothing at 30, but both Up
// and Right at 50.
Settings::CustomInputSettings MakeSettings(float drag, float swipe, float time, float angle) {
    Settings::CustomInputSettings s;
    s.dragThreshold = drag, s.swipeThreshold = swipe, s.maxSwipeTime = time, s.swipeAngle = angle;
    return s;
}

class InputProviderTest : public ::testing::Test {
protected:
    // Builds a fresh provider on the fixture's one engine. The settings are copied into the member
    // first because the provider is built from that member, which outlives it, and not from the
    // caller's argument.
    void Start(const Settings::CustomInputSettings& s, PointerDevice d = PointerDevice::Mouse) {
        settings = s;
        device = d;
        provider = std::make_unique<InputProvider>(settings, Platform::InputSystem::Of(test.Engine()), test.Engine().GetTime());
        provider->Initialize();
        // Hover to the first point so the sequences start from a known pointer position.
        Play({Move(100, 100)});
        // Subscribed only after the hover, so that first move does not show up in the recorded
        // lines.
        recorder = std::make_unique<Recorder>(*provider);
    }
    // Each op is queued and then one frame runs (Wait runs its frames with nothing queued).
    void Play(const std::vector<Op>& ops) {
        auto& input = InputSystem::Current();
        for (auto& op : ops) {
            switch (op.kind) {
                case Op::Down: input.QueuePointerDown(device, {op.x, op.y}); break;
                case Op::Move: input.QueuePointerMove(device, {op.x, op.y}); break;
                case Op::Up: input.QueuePointerUp(device, {op.x, op.y}); break;
                case Op::Wait: break;
            }
            test.Step(op.frames);
        }
    }

    // Members are destroyed in reverse order: the recorder before the provider it listens to, and
    // the provider before the settings and engine it was built from. Keep that order when adding
    // members.
    Testing::TestEngine test;
    Settings::CustomInputSettings settings;
    PointerDevice device = PointerDevice::Mouse;
    std::unique_ptr<InputProvider> provider;
    std::unique_ptr<Recorder> recorder;
};

TEST_F(InputProviderTest, PointerSequencesBecomeTapsDragsAndSwipes) {
    // A drag starts at 10 px, and a swipe needs 100 px within 0.5 s. At 1/60 s a frame, Wait(40)
    // lasts about 0.67 s and is too long for a swipe or a tap, and Wait(30) already rules out a
    // tap.
    const auto standard = MakeSettings(10, 100, 0.5f, 30);
    // The expected list is the full record of a sequence, so an extra event fails a case just as a
    // missing one does.
    struct Case {
        const char* name;
        Settings::CustomInputSettings settings;
        PointerDevice device;
        std::vector<Op> ops;
        std::vector<std::string> expected;
    };
    // Three rules explain most of the lists. Within a frame the drag line comes before the move
    // line. A release at a new point is first a move: Up(140, 100) after 130 raises drag and move
    // to 140, and only then a drag end whose previous and current points are both 140. A tap
    // depends on how long the press lasted and not on its distance, so a quick 80 px drag also
    // gives a tap. The threshold is inclusive: a move of exactly 10 px starts the drag.
    const std::vector<Case> cases = {
        {"short press is a tap", standard, PointerDevice::Mouse, {Down(100, 100), Up(100, 100)},
         {"down 100,100", "tap 100,100", "up 100,100"}},
        {"finger works the same", standard, PointerDevice::Touchscreen, {Down(100, 100), Up(100, 100)},
         {"down 100,100", "tap 100,100", "up 100,100"}},
        {"long press is no tap", standard, PointerDevice::Mouse, {Down(100, 100), Wait(30), Up(100, 100)},
         {"down 100,100", "up 100,100"}},
        {"movement under the drag threshold only moves", standard, PointerDevice::Mouse,
         {Down(100, 100), Move(105, 103), Wait(20), Up(105, 103)},
         {"down 100,100", "move 105,103", "up 105,103"}},
        {"hover never drags", standard, PointerDevice::Mouse, {Move(150, 100), Move(300, 100)},
         {"move 150,100", "move 300,100"}},
        {"a release lets go: moving after a press and release is a hover", standard, PointerDevice::Mouse,
         {Down(100, 100), Up(100, 100), Move(200, 100), Move(300, 100)},
         {"down 100,100", "tap 100,100", "up 100,100", "move 200,100", "move 300,100"}},
        {"a release after a drag lets go too", standard, PointerDevice::Mouse,
         {Down(100, 100), Move(130, 100), Wait(40), Up(130, 100), Move(200, 100)},
         {"down 100,100", "dragstart 100,100>100,100>130,100", "move 130,100", "dragend 100,100>130,100>130,100",
          "up 130,100", "move 200,100"}},
        {"crossing the threshold starts the drag, the next move drags", standard, PointerDevice::Mouse,
         {Down(100, 100), Move(110, 100), Move(130, 100), Wait(40), Up(140, 100)},
         {"down 100,100", "dragstart 100,100>100,100>110,100", "move 110,100", "drag 100,100>110,100>130,100",
          "move 130,100", "drag 100,100>130,100>140,100", "move 140,100", "dragend 100,100>140,100>140,100",
          "up 140,100"}},
        {"zero threshold drags on the first move", MakeSettings(0, 100, 0.5f, 30), PointerDevice::Mouse,
         {Down(100, 100), Move(101, 100), Wait(40), Up(101, 100)},
         {"down 100,100", "dragstart 100,100>100,100>101,100", "move 101,100", "dragend 100,100>101,100>101,100",
          "up 101,100"}},
        {"fast long flick up is a swipe, raised before drag end and pointer up", standard, PointerDevice::Touchscreen,
         {Down(100, 100), Move(100, 150), Move(100, 260), Up(100, 260)},
         {"down 100,100", "dragstart 100,100>100,100>100,150", "move 100,150", "drag 100,100>100,150>100,260",
          "move 100,260", "tap 100,260", "swipe Up", "dragend 100,100>100,260>100,260", "up 100,260"}},
        {"swipe time counts from the threshold crossing, not the press", standard, PointerDevice::Mouse,
         {Down(100, 100), Wait(40), Move(100, 40), Up(100, -20)},
         {"down 100,100", "dragstart 100,100>100,100>100,40", "move 100,40", "drag 100,100>100,40>100,-20",
          "move 100,-20", "swipe Down", "dragend 100,100>100,-20>100,-20", "up 100,-20"}},
        {"too slow is no swipe", standard, PointerDevice::Mouse, {Down(100, 100), Move(100, 150), Wait(40), Up(100, 300)},
         {"down 100,100", "dragstart 100,100>100,100>100,150", "move 100,150", "drag 100,100>100,150>100,300",
          "move 100,300", "dragend 100,100>100,300>100,300", "up 100,300"}},
        {"too short is no swipe", standard, PointerDevice::Mouse, {Down(100, 100), Move(150, 100), Up(180, 100)},
         {"down 100,100", "dragstart 100,100>100,100>150,100", "move 150,100", "drag 100,100>150,100>180,100",
          "move 180,100", "tap 180,100", "dragend 100,100>180,100>180,100", "up 180,100"}},
        {"diagonal with a wide sector is UpRight", MakeSettings(10, 100, 0.5f, 50), PointerDevice::Mouse,
         {Down(100, 100), Move(200, 200), Up(200, 200)},
         {"down 100,100", "dragstart 100,100>100,100>200,200", "move 200,200", "tap 200,200", "swipe UpRight",
          "dragend 100,100>200,200>200,200", "up 200,200"}},
        {"diagonal with a narrow sector is nothing", standard, PointerDevice::Mouse,
         {Down(100, 100), Move(200, 200), Up(200, 200)},
         {"down 100,100", "dragstart 100,100>100,100>200,200", "move 200,200", "tap 200,200",
          "dragend 100,100>200,200>200,200", "up 200,200"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.settings, c.device);
        Play(c.ops);
        EXPECT_EQ(recorder->lines, c.expected);
        // The recorder goes first because it is subscribed to this provider. Without the two
        // resets, the next Start would replace the provider while the old recorder still held
        // connections to it.
        recorder.reset();
        provider.reset();
    }
}

TEST_F(InputProviderTest, DisabledProviderRaisesNothingUntilEnabledAgain) {
    Start(MakeSettings(10, 100, 0.5f, 30));
    provider->Disable();
    // While enabled, this would be a press, a drag and a 200 px swipe. The closing hover leaves
    // the pointer at (120, 300), the point that is read on enabling and where the next press
    // lands, so only one move is expected.
    Play({Down(100, 100), Move(100, 300), Up(100, 300), Move(120, 300)});
    EXPECT_TRUE(recorder->lines.empty());

    provider->Enable();
    Play({Down(120, 300), Up(120, 300)});
    // Enabling reads the pointer's current position once before the new press.
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"move 120,300", "down 120,300", "tap 120,300", "up 120,300"}));
}

TEST_F(InputProviderTest, DisablingDuringAPressLetsGoOfIt) {
    struct Case {
        const char* name;
        std::vector<Op> held;  // before Disable()
        std::vector<std::string> expected;
    };
    // Disabling raises the drag end itself, with previous and current both at the last point. The
    // first case covers 160 px in time for a swipe, yet no swipe, tap or pointer up may follow.
    // The second moves 3 px, under the threshold, so there is no drag to end.
    const std::vector<Case> cases = {
        {"a drag in progress ends once, where it last was, and is no swipe",
         {Down(100, 100), Move(100, 150), Move(100, 260)},
         {"down 100,100", "dragstart 100,100>100,100>100,150", "move 100,150", "drag 100,100>100,150>100,260",
          "move 100,260", "dragend 100,100>100,260>100,260"}},
        {"a press that never dragged ends nothing", {Down(100, 100), Move(103, 100)}, {"down 100,100", "move 103,100"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(MakeSettings(10, 100, 0.5f, 30));
        Play(c.held);
        provider->Disable();
        // A copy, because the recorder keeps appending to its own list. Its length later marks
        // where the lines raised after enabling begin.
        auto atDisable = recorder->lines;
        EXPECT_EQ(atDisable, c.expected);
        // The pointer still moves and is released while the provider is disabled, which is why
        // enabling reads (100, 300) and not the point of the last drag.
        Play({Move(100, 300), Up(100, 300), Wait(2)});
        EXPECT_EQ(recorder->lines, atDisable) << "nothing while disabled";
        // A second drag end raised here would land at the head of the lines compared below and
        // fail the case.
        provider->Disable();  // twice is once
        provider->Enable();
        // Both moves are far longer than the drag threshold, so a press that had been kept would
        // show up as a drag start.
        Play({Move(200, 300), Move(260, 300)});
        // Enabled again: the initial position read, then plain hover moves; the old press is gone.
        auto after = std::vector<std::string>(recorder->lines.begin() + static_cast<long>(atDisable.size()), recorder->lines.end());
        EXPECT_EQ(after, (std::vector<std::string>{"move 100,300", "move 200,300", "move 260,300"}));
        recorder.reset();
        provider.reset();
    }
}

TEST_F(InputProviderTest, DragSnapshotsMeasureRotationAndPrintThemselves) {
    // An update turns the old current position into the previous one and keeps the start. Here the
    // start is (10, 0) and the current point (0, 10), a quarter turn counterclockwise about the
    // origin, which counts as positive.
    auto d = Drags::Drag::UpdateDrag(Drags::Drag::CreateInitialDrag({10, 0}, {10, 0}), {0, 10});
    EXPECT_FLOAT_EQ(d.GetOverallRotation({0, 0}), 90.0f);
    // The constructor takes the current position first. Going from (10, 0) to (0, -10) is a
    // quarter turn clockwise, hence -90.
    EXPECT_FLOAT_EQ(Drags::Drag(glm::vec2(0, -10), glm::vec2(10, 0), glm::vec2(10, 0)).GetDeltaRotation({0, 0}), -90.0f);
    // A small clockwise turn has to come out as about -5.7 degrees and not wrap round to 354.3.
    EXPECT_FLOAT_EQ(Drags::Drag(glm::vec2(10, -1), glm::vec2(10, 0), glm::vec2(10, 0)).GetDeltaRotation({0, 0}),
                    glm::degrees(std::atan2(-1.0f, 10.0f)));
    EXPECT_EQ(d.ToString(),
              "(DragInfo) start position: (10.00, 0.00), previous position: (10.00, 0.00), current position: (0.00, 10.00), "
              "delta: (-10.00, 10.00), overall delta: (-10.00, 10.00)");
    // A diagonal passes the check for a direction it contains, so UpLeft counts as Up and DownLeft
    // does not.
    EXPECT_TRUE(Swipes::Swipe(Swipes::SwipeDirection::UpLeft).CheckDirection(Swipes::SwipeDirection::Up));
    EXPECT_FALSE(Swipes::Swipe(Swipes::SwipeDirection::DownLeft).CheckDirection(Swipes::SwipeDirection::Up));
}

TEST_F(InputProviderTest, JoystickValueIsZeroInTheDeadZoneAndOneAtTheRim) {
    Start(MakeSettings(1, 100, 0.5f, 30));
    Joystick stick(*provider);
    stick.Size = 100;
    stick.Threshold = 10;
    stick.Initialize();
    std::vector<float> lengths;
    int starts = 0, ends = 0;
    auto c1 = stick.OnDrag().Subscribe([&](glm::vec2 v) { lengths.push_back(glm::length(v)); });
    auto c2 = stick.OnStart().Subscribe([&] { ++starts; });
    auto c3 = stick.OnEnd().Subscribe([&] { ++ends; });
    // The move to 102 passes the 1 px drag threshold and raises only the start. The four moves
    // after it each raise one value, so five moves give four lengths.
    Play({Down(100, 100), Move(102, 100), Move(105, 100), Move(150, 100), Move(200, 100), Move(400, 100)});
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(lengths.size(), 4u);
    EXPECT_FLOAT_EQ(lengths[0], 0.0f);  // 5 px: inside the dead zone
    // 50 px out of a size of 100. The value is the plain fraction of the size and is not rescaled
    // to begin at the edge of the dead zone, which would give 40 / 90.
    EXPECT_FLOAT_EQ(lengths[1], 0.5f);
    EXPECT_FLOAT_EQ(lengths[2], 1.0f);
    EXPECT_FLOAT_EQ(lengths[3], 1.0f);  // clamped to the rim
    // The pointer is at 400, but the position stops at the rim: the press point 100 plus the size
    // 100.
    EXPECT_EQ(stick.Position, glm::vec2(200, 100));
    stick.Disable();  // ends the drag in progress and stops listening
    EXPECT_EQ(ends, 1);
    // The provider is still enabled and sees this move and release, so the unchanged counters show
    // that the stick itself has stopped listening.
    Play({Move(300, 100), Up(300, 100)});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lengths.size(), 4u);
}

TEST_F(InputProviderTest, LoggerWritesTheEventsItsFlagsAllow) {
    Start(MakeSettings(10, 100, 0.5f, 30));
    Platform::LogCapture log;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Logger");
    // No flag is set here, so the expected lines show the defaults. The provider raises a move to
    // (100, 300) as well, and the logger leaves it out.
    auto& logger = object.AddComponent<InputLogger>();
    logger.Inject(*provider);
    test.Step();  // Start attaches
    // The release is at the point of the last move, so no further drag is raised between the drag
    // start and the drag end.
    Play({Down(100, 100), Move(100, 300), Up(100, 300)});
    auto infos = log.Texts(Platform::LogLevel::Info);
    EXPECT_EQ(infos, (std::vector<std::string>{
                         "<color=green>Input:</color> Pointer down at position: (100.00, 100.00)",
                         "<color=green>Input:</color> Drag start event, info: (DragInfo) start position: (100.00, 100.00), "
                         "previous position: (100.00, 100.00), current position: (100.00, 300.00), delta: (0.00, 200.00), "
                         "overall delta: (0.00, 200.00)",
                         "<color=green>Input:</color> Tap at position: (100.00, 300.00)",
                         "<color=green>Input:</color> Swipe event, direction: Up",
                         "<color=green>Input:</color> Drag end event, info: (DragInfo) start position: (100.00, 100.00), "
                         "previous position: (100.00, 300.00), current position: (100.00, 300.00), delta: (0.00, 0.00), "
                         "overall delta: (0.00, 200.00)",
                         "<color=green>Input:</color> Pointer up at position: (100.00, 300.00)",
                     }));
}

}  // namespace
