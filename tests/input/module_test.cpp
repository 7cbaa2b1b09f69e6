// The input module in the real container, and the debug hot keys.

#include <gtest/gtest.h>

#include "input/custom_input_settings.h"
#include "input/hot_key_debug.h"
#include "input/input.h"
#include "input/input_logger.h"
#include "input/joystick.h"
#include "platform/engine.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Input;
using Platform::InputSystem;
using Platform::Key;

TEST(InputInstaller, BindsAnEnabledProviderWithTheAuthoredSettings) {
    Testing::TestApp app(Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<InputInstaller>());
    // Only the signs are checked below, so the authored values can be tuned without touching this
    // test.
    auto& settings = app.Container().Resolve<Settings::CustomInputSettings>();
    EXPECT_GT(settings.dragThreshold, 0.0f);
    EXPECT_GT(settings.maxSwipeTime, 0.0f);
    auto& provider = app.Container().Resolve<IInputProvider>();
    // Resolving twice must give the same address: everyone who asks for the joystick shares one
    // instance and its state.
    EXPECT_EQ(&app.Container().Resolve<Joystick>(), &app.Container().Resolve<Joystick>());
    // TryResolve gives a null pointer when nothing is bound, so this checks the binding.
    EXPECT_NE(app.Container().TryResolve<HotKey::IHotKeyDebug>(), nullptr);

    std::vector<glm::vec2> taps;
    // The test never calls Initialize or Enable. A tap can arrive only if the container hands out
    // a provider that is already running.
    auto connection = provider.OnTap().Subscribe([&](glm::vec2 at) { taps.push_back(at); });
    InputSystem::Current().QueuePointerDown(Platform::PointerDevice::Touchscreen, {40, 50});
    app.Step();
    InputSystem::Current().QueuePointerUp(Platform::PointerDevice::Touchscreen, {40, 50});
    app.Step();
    EXPECT_EQ(taps, std::vector<glm::vec2>{glm::vec2(40, 50)});
    // The last position stays readable after the pointer is released.
    EXPECT_EQ(provider.PointerPosition(), glm::vec2(40, 50));
}

// Names only its key. The Ctrl and Alt it also needs come from the base class, as the hot key test
// shows.
struct CountingKey final : HotKey::KeyboardAction {
    Platform::Key Key() const override { return Platform::Key::F5; }
    void Action() override { ++fired; }
    int fired = 0;
};

// InjectedByMethod has the container call Inject when the action is registered, so the bus stays
// null until then.
struct ShiftClick final : HotKey::LeftMouseClickAction, Platform::InjectedByMethod<ShiftClick> {
    // Keys belongs to the base class, so it is assigned in the body and not in the initializer
    // list. It holds the keys that must be down during the click.
    ShiftClick() { Keys = {Key::LeftShift}; }
    void Inject(Platform::SignalBus& signalBus) { bus = &signalBus; }
    void Action() override { ++fired; }
    Platform::SignalBus* bus = nullptr;
    int fired = 0;
};

// Scenes name the input components by type, with their authored fields.
TEST(InputComponents, ScenesBuildTheLoggerAndTheJoystickViewWithTheirFields) {
    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    // The builder finds components by their type names, so they must be registered before
    // Instantiate runs.
    RegisterInputComponents(registry);
    Platform::TemplateBuilder builder{registry, test.Engine().GetResources()};
    // By default the logger writes taps, presses, drags and swipes but no pointer moves. The flags
    // here are set the other way round, so a field the builder skipped would show in the
    // comparison.
    auto& object = builder.Instantiate(nlohmann::json::parse(R"({"name": "Input", "components": [
        {"type": "InputLogger", "logTap": false, "logPointer": false, "logPointerMove": true, "logDrag": false,
         "logDragMove": true, "logSwipe": false},
        {"type": "JoystickView", "size": 90, "threshold": 4, "isVisible": false, "spanCoef": 2.5}]})"),
        test.Engine().Scenes().Persistent());

    auto* logger = object.GetComponent<InputLogger>();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ((std::vector<bool>{logger->logTap, logger->logPointer, logger->logPointerMove, logger->logDrag,
                                 logger->logDragMove, logger->logSwipe}),
              (std::vector<bool>{false, false, true, false, true, false}));
    auto* view = object.GetComponent<JoystickView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->size, 90);
    EXPECT_FLOAT_EQ(view->threshold, 4);
    EXPECT_FALSE(view->isVisible);
    EXPECT_FLOAT_EQ(view->spanCoef, 2.5f);
}

TEST(HotKeyDebug, ActionsFireOnlyWithTheirChordAndOnlyWhenUpdated) {
    Testing::TestApp app(Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<InputInstaller>());
    // The test works on the concrete class. A static_cast is not checked at run time, so this line
    // holds only while the interface is bound to HotKeyDebug.
    auto& hotKeys = static_cast<HotKey::HotKeyDebug&>(app.Container().Resolve<HotKey::IHotKeyDebug>());
    // The test keeps its own share of each action, so it can read the counters after handing them
    // over.
    auto key = std::make_shared<CountingKey>();
    auto click = std::make_shared<ShiftClick>();
    hotKeys.RegisterAction(key);
    hotKeys.RegisterAction(click);
    EXPECT_NE(click->bus, nullptr);  // registration injects

    auto& input = InputSystem::Current();
    // The order inside matters: the step applies the queued input, and the update must follow
    // before another step, because a key counts as newly pressed for one frame only.
    auto frame = [&](auto queue) {
        queue();
        app.Step();
        hotKeys.UpdateActions();
    };
    frame([&] { input.QueueKey(Key::F5, true); });  // no chord
    // Releases F5 so that it can go down again, and holds the chord. A left Ctrl with a right Alt
    // is enough, so the two need not be on the same side.
    frame([&] { input.QueueKey(Key::F5, false); input.QueueKey(Key::LeftCtrl, true); input.QueueKey(Key::RightAlt, true); });
    EXPECT_EQ(key->fired, 0);
    // The chord went down a frame earlier and is merely held, while F5 itself has to go down in
    // this frame.
    frame([&] { input.QueueKey(Key::F5, true); });
    frame([] {});  // still held: it went down in the frame before, not this one
    EXPECT_EQ(key->fired, 1);

    frame([&] { input.QueueMouseButton(Platform::MouseButton::Left, true, {1, 1}); });  // no shift
    // The left button is let go before Shift goes down, so the click made without Shift cannot
    // count later.
    frame([&] { input.QueueMouseButton(Platform::MouseButton::Left, false, {1, 1}); input.QueueKey(Key::LeftShift, true); });
    frame([&] { input.QueueMouseButton(Platform::MouseButton::Right, true, {1, 1}); });  // not the left button
    EXPECT_EQ(click->fired, 0);
    // The right button is still down from the frame before and does not stop the left click from
    // firing.
    frame([&] { input.QueueMouseButton(Platform::MouseButton::Left, true, {1, 1}); });
    EXPECT_EQ(click->fired, 1);

    // Nothing in the program calls UpdateActions: the per-frame tick leaves them alone.
    input.QueueKey(Key::F5, false);
    app.Step();
    // Ctrl and Alt were never released, so this is the full chord again. Only the missing
    // UpdateActions call keeps the count at 1.
    input.QueueKey(Key::F5, true);
    app.Step();
    EXPECT_EQ(key->fired, 1);
}

}  // namespace
