// Window events into the game: the UI sees the pointer first, touches are not counted twice, window
// points become y-up screen points.

#include <gtest/gtest.h>

#include "input/custom_input_settings.h"
#include "input/input.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Input;

// SDL_Event is a union, so a motion event and a button event must be filled through their own
// member. The default mouse id stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event SDL
// derived from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which, e.motion.x = x, e.motion.y = y;
    } else {
        e.button.which = which, e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
// points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

class SdlFeedTest : public ::testing::Test {
protected:
    SdlFeedTest() {
        // A window exactly the logical size: window (x, y) is screen (x, 1280 - y).
        Platform::Screen::SetWindow({720, 1280}, {720, 1280}, 96.0f);
        // The pointer state is reached through a static call and is not part of the fixture's
        // engine, so each test clears what an earlier one may have left.
        Platform::UiPointer::Reset();
        settings.dragThreshold = 10, settings.swipeThreshold = 100, settings.maxSwipeTime = 0.5f, settings.swipeAngle = 30;
        provider = std::make_unique<InputProvider>(settings, Platform::InputSystem::Of(test.Engine()), test.Engine().GetTime());
        provider->Initialize();
        taps = provider->OnTap().Subscribe([this](glm::vec2 at) { tapped.push_back(at); });
        downs = provider->OnPointerDown().Subscribe([this](glm::vec2) { ++pressed; });

        // A 100x100 button whose bottom-left corner is at screen (600, 1100).
        auto& scene = test.Engine().Scenes().Persistent();
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Platform::RectTransform>().Stretch();
        canvas.AddComponent<Platform::Canvas>();
        auto& buttonObject = canvas.CreateChild("Button");
        auto& rect = buttonObject.AddComponent<Platform::RectTransform>();
        // With anchors and pivot both at the bottom left, the anchored position is the button's
        // own corner. It covers x 600 to 700 and y 1100 to 1200 on screen, which is y 80 to 180 in
        // window points.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {600, 1100};
        rect.sizeDelta = {100, 100};
        buttonObject.AddComponent<Platform::Image>();
        clicks = buttonObject.AddComponent<Platform::Button>().OnClick().Subscribe([this] { ++clicked; });
    }
    // A frame runs after each event, so a press and its release never share one and a hold lasts
    // as many frames as there are events.
    void Feed(const std::vector<SDL_Event>& events) {
        for (auto& e : events) {
            Platform::FeedSdlInputEvent(e);
            test.Step();
        }
    }

    Testing::TestEngine test;
    Settings::CustomInputSettings settings;
    std::unique_ptr<InputProvider> provider;
    std::vector<glm::vec2> tapped;
    int pressed = 0, clicked = 0;
    // Declared last and so destroyed first, before the provider and the counters that their
    // handlers write to.
    Platform::Connection taps, downs, clicks;
};

TEST_F(SdlFeedTest, AMouseClickBecomesAGameTapAtTheYUpPoint) {
    // Window y 1180 is screen y 1280 - 1180 = 100, well away from the button.
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 1180), Mouse(SDL_MOUSEBUTTONUP, 100, 1180)});
    EXPECT_EQ(tapped, std::vector<glm::vec2>{glm::vec2(100, 100)});
    EXPECT_EQ(clicked, 0);
}

TEST_F(SdlFeedTest, APressTheButtonTakesIsNoGameTapEvenWhenReleasedOutside) {
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 650, 130), Mouse(SDL_MOUSEBUTTONUP, 650, 130)});
    EXPECT_EQ(clicked, 1);
    // The button keeps the press it took until the release. The pointer leaves it and is let go
    // over empty space, but the game sees neither a press nor a tap.
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 650, 130), Mouse(SDL_MOUSEMOTION, 100, 600), Mouse(SDL_MOUSEBUTTONUP, 100, 600)});
    EXPECT_EQ(clicked, 1);  // released off the button: no click either
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(pressed, 0);
}

// The path a tap made on the player's behalf takes: the same as the window's, with screen points.
TEST_F(SdlFeedTest, APointerFedDirectlyReachesTheUiFirstAndTheGameOtherwise) {
    using Platform::PointerPhase;
    // These points are already y-up and are not flipped: (650, 1150) here is the spot a mouse
    // event reaches with window (650, 130).
    auto tap = [this](glm::vec2 at) {
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, PointerPhase::Down, at);
        test.Step();
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, PointerPhase::Up, at);
        test.Step();
    };
    tap({650, 1150});  // on the button
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(pressed, 0);
    tap({100, 100});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(tapped, std::vector<glm::vec2>{glm::vec2(100, 100)});
}

TEST_F(SdlFeedTest, TouchesDriveThePointerOnceAndOnlyTheFirstFingerCounts) {
    // Finger 7 lands at half of 720 by 1280, which is (360, 640) in both window and screen points.
    // The second finger's release and the derived mouse release must not end its press, so the
    // single tap comes with the last event.
    Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          Mouse(SDL_MOUSEBUTTONDOWN, 360, 640, SDL_TOUCH_MOUSEID),  // what SDL makes up from the touch
          Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),                    // a second finger
          Finger(SDL_FINGERUP, 8, 0.1f, 0.1f),
          Mouse(SDL_MOUSEBUTTONUP, 360, 640, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    EXPECT_EQ(pressed, 1);
    // Held over five frames of 1/60 s: still a tap.
    EXPECT_EQ(tapped, std::vector<glm::vec2>{glm::vec2(360, 640)});
    // The derived mouse events must not make the mouse the current device either.
    EXPECT_EQ(Platform::InputSystem::Current().CurrentPointer(), Platform::PointerDevice::Touchscreen);
}

TEST_F(SdlFeedTest, KeysAreHeldUntilReleasedAndRepeatsAreIgnored) {
    SDL_Event down{}, up{};
    down.type = SDL_KEYDOWN, down.key.keysym.sym = SDLK_F5;
    up.type = SDL_KEYUP, up.key.keysym.sym = SDLK_F5;
    auto& input = Platform::InputSystem::Current();
    Feed({down});
    EXPECT_TRUE(input.WasKeyPressedThisFrame(Platform::Key::F5));
    // A repeat is another key down event with its repeat field set. It leaves the key held but
    // does not count as a new press, so the pressed state lasts only for the frame of the first
    // event.
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    Feed({repeat});
    EXPECT_TRUE(input.IsKeyHeld(Platform::Key::F5));
    EXPECT_FALSE(input.WasKeyPressedThisFrame(Platform::Key::F5));
    Feed({up});
    EXPECT_FALSE(input.IsKeyHeld(Platform::Key::F5));
}

}  // namespace
