// The action definition's callback interface and the joystick's on-screen view.

#include <gtest/gtest.h>

#include "input/custom_input_settings.h"
#include "input/gameplay_actions.h"
#include "input/input.h"
#include "input/joystick.h"
#include "platform/canvas.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Input;
using Platform::InputActionPhase;
using Platform::InputSystem;
using Platform::PointerDevice;

// Writes each callback as "action phase" into one shared log, so a test can compare the order
// across the three actions and not only within one. A phase outside the three named ones is logged
// as "?" and so fails an exact comparison instead of being lost.
struct Calls final : IGameplayActions {
    void OnPointerMove(const Platform::InputActionContext& c) override { log.push_back("move " + Phase(c)); }
    void OnTap(const Platform::InputActionContext& c) override { log.push_back("tap " + Phase(c)); }
    void OnHold(const Platform::InputActionContext& c) override { log.push_back("hold " + Phase(c)); }
    static std::string Phase(const Platform::InputActionContext& c) {
        switch (c.phase) {
            case InputActionPhase::Started: return "started";
            case InputActionPhase::Performed: return "performed";
            case InputActionPhase::Canceled: return "canceled";
            default: return "?";
        }
    }
    std::vector<std::string> log;
};

TEST(InputActions, CallbacksGetEveryPhaseAndANewRegistrationReplacesTheOld) {
    Testing::TestEngine test;
    InputActions actions(Platform::InputSystem::Of(test.Engine()));
    EXPECT_EQ(actions.TouchscreenScheme().bindingGroup, "Touchscreen");
    EXPECT_EQ(actions.KeyboardMouseScheme().requiredDevices, (std::vector<std::string>{"<Keyboard>", "<Mouse>"}));
    // The result is an index into the action's own bindings, or -1 for a path it does not have.
    // Hold has no left button binding, yet the mouse press below still starts it through another
    // one.
    EXPECT_EQ(actions.FindBinding(actions.Tap(), "<Mouse>/leftButton"), 2);
    EXPECT_EQ(actions.FindBinding(actions.Hold(), "<Mouse>/leftButton"), -1);

    Calls first, second;
    actions.SetCallbacks(&first);
    actions.Enable();
    auto& input = InputSystem::Current();
    input.QueuePointerDown(PointerDevice::Mouse, {5, 5});
    test.Step();
    input.QueuePointerUp(PointerDevice::Mouse, {5, 5});
    test.Step();
    // The log is compared after both frames, so it fixes the order of the callbacks and not the
    // frame each one came in. The press alone also starts the move action.
    EXPECT_EQ(first.log, (std::vector<std::string>{"move started", "move performed", "tap started", "hold started",
                                                   "hold performed", "tap performed", "hold canceled"}));

    // The move action has not been cancelled since the first press, so the new listener gets only
    // "performed". The old log must stay at the seven entries compared above.
    actions.SetCallbacks(&second);
    input.QueuePointerMove(PointerDevice::Mouse, {9, 9});
    test.Step();
    EXPECT_EQ(first.log.size(), 7u);
    EXPECT_EQ(second.log, std::vector<std::string>{"move performed"});

    // Only the touchscreen's bindings: the mouse button no longer taps, the pointer press still holds.
    actions.SetBindingMask("Touchscreen");
    second.log.clear();
    input.QueuePointerDown(PointerDevice::Mouse, {9, 9});
    test.Step();
    EXPECT_EQ(second.log, (std::vector<std::string>{"hold started", "hold performed"}));
}

TEST(JoystickView, ShowsTheStickWhileDraggingAndFadesOutAfter) {
    Testing::TestEngine test;
    Settings::CustomInputSettings settings;
    settings.dragThreshold = 5, settings.swipeThreshold = 1000, settings.maxSwipeTime = 0.1f, settings.swipeAngle = 30;
    InputProvider provider(settings, Platform::InputSystem::Of(test.Engine()), test.Engine().GetTime());
    provider.Initialize();
    Joystick stick(provider);
    stick.Initialize();

    auto& canvas = test.Engine().Scenes().Persistent().CreateObject("Canvas");
    // The object stays inactive while it is put together, so the view's start finds the stick, the
    // tweens and its references already set.
    canvas.SetActive(false);
    canvas.AddComponent<Platform::Canvas>();
    auto& marker = canvas.CreateChild("Marker").AddComponent<Platform::RectTransform>();
    auto& span = canvas.CreateChild("Span").AddComponent<Platform::RectTransform>();
    // The height of 10 is the divisor in the expected scale: a 40 px drag gives 40 / 10 * 4 = 16.
    span.sizeDelta = {20, 10};
    auto& image = span.Owner().AddComponent<Platform::Image>();
    auto& view = canvas.AddComponent<JoystickView>();
    Platform::TweenFactory tweens(test.Engine());
    view.Inject(stick, tweens);
    view.size = 80;
    view.originMarker = &marker;
    view.span = &span;
    view.images = {&image};
    canvas.SetActive(true);
    test.Step();  // Start
    // Starting the view copies its own size into the joystick and makes the images transparent
    // until a drag begins.
    EXPECT_EQ(stick.Size, 80.0f);
    EXPECT_EQ(image.color.a, 0.0f);

    auto& input = InputSystem::Current();
    input.QueuePointerDown(PointerDevice::Touchscreen, {100, 200});
    test.Step();
    // 10 px is past the drag threshold of 5, so this move starts the drag. The next one takes the
    // finger 40 px from the press, while the marker stays at the press point.
    input.QueuePointerMove(PointerDevice::Touchscreen, {110, 200});
    test.Step();
    input.QueuePointerMove(PointerDevice::Touchscreen, {140, 200});
    test.Step(2);
    EXPECT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(marker.anchoredPosition, canvas.GetComponent<Platform::Canvas>()->ScreenToCanvas({100, 200}));
    EXPECT_FLOAT_EQ(span.GetTransform().localScale.x, 40.0f / 10.0f * 4.0f);  // distance / height * spanCoef

    input.QueuePointerUp(PointerDevice::Touchscreen, {140, 200});
    // At 1/60 s a frame the fade takes 12 frames, so 14 leaves one spare after the release frame.
    test.Step(14);  // 0.2 s of fade, plus the frame the release lands in
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(span.GetTransform().localScale.x, 1.0f);
}

}  // namespace
