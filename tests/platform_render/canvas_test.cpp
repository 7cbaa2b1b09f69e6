// Layout, rich text, hit testing and pointer dispatch of the UI canvas.

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/render/screen.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Each expected rect follows from one rule: the size is the span between the anchors plus
// sizeDelta, and the pivot point sits at the anchors' reference point plus anchoredPosition. For
// the margins case the size is 720 - 40 = 680 by 1280 - 100 = 1180, centred on (360, 640), which
// gives 20..700 x 50..1230. For the top-right case the pivot lands on (710, 1270), and the box
// reaches 200 x 80 back from there.
TEST(RectTransformLayout, AnchorsPivotsAndSizes) {
    const UiRect parent{{0, 0}, {720, 1280}};
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    } cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{310, 615}, {410, 665}}},
        {"stretched fills", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {720, 1280}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {{20, 50}, {700, 1230}}},
        {"top-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80}, {{510, 1190}, {710, 1270}}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 200}, {{0, 30}, {720, 230}}},
    };
    for (auto& c : cases) {
        Testing::TestEngine test;
        auto& scene = test.Engine().Scenes().Persistent();
        auto& rt = scene.CreateObject("Box").AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin, rt.anchorMax = c.anchorMax, rt.pivot = c.pivot;
        rt.anchoredPosition = c.position, rt.sizeDelta = c.size;
        // The parent rect is passed in, so the box needs no canvas above it.
        UiRect r = rt.RectIn(parent);
        // Exact comparison holds because the inputs are whole numbers and halves, which floats
        // represent without rounding.
        EXPECT_EQ(r.min, c.expected.min) << c.name;
        EXPECT_EQ(r.max, c.expected.max) << c.name;
    }
}

TEST(RectTransformLayout, NestedRectsComposeThroughTheirParents) {
    Testing::TestEngine test;
    auto& root = test.Engine().Scenes().Persistent().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto& panel = root.CreateChild("Panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.sizeDelta = {400, 400};  // centred: 160..560 x 440..840
    auto& plain = panel.CreateChild("NoRect");  // passes its parent's rect through
    auto& button = plain.CreateChild("Button");
    auto& buttonRect = button.AddComponent<RectTransform>();
    // With both anchors and the pivot at the bottom-left, the button's corner is its parent rect's
    // corner. That makes a wrong parent visible: measured from the canvas instead of the panel,
    // the result would be 0..50 x 0..20.
    buttonRect.SetAnchors({0, 0}, {0, 0});
    buttonRect.pivot = {0, 0};
    buttonRect.sizeDelta = {50, 20};
    UiRect r = buttonRect.CanvasRect();
    EXPECT_EQ(r.min, glm::vec2(160, 440));
    EXPECT_EQ(r.max, glm::vec2(210, 460));
}

TEST(RichText, TagsBecomeRuns) {
    const glm::vec4 base{1, 1, 1, 1};
    struct Case {
        const char* text;
        std::vector<TextRun> expected;
    } cases[] = {
        {"plain", {{"plain", base, false}}},
        {"a<b>b</b>c", {{"a", base, false}, {"b", base, true}, {"c", base, false}}},
        {"<color=#FF0000>red</color> and <color=green>green</color>",
         {{"red", {1, 0, 0, 1}, false}, {" and ", base, false}, {"green", {0, 0.5f, 0, 1}, false}}},
        {"Loading.<color=#00000000>.</color>", {{"Loading.", base, false}, {".", {0, 0, 0, 0}, false}}},
        {"<color=#F00><b>x</b></color>", {{"x", {1, 0, 0, 1}, true}}},
        // Unknown tags, unknown colours and stray closers are text, not markup.
        {"<i>x</i>", {{"<i>x</i>", base, false}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", base, false}}},
        {"a</b>< b", {{"a</b>< b", base, false}}},
    };
    for (auto& c : cases) {
        // The base colour is what text outside a colour tag keeps, and what a closing tag returns
        // to.
        auto runs = ParseRichText(c.text, base);
        // The loop below indexes the expected runs by the parsed count, so a mismatch has to stop
        // the test here.
        ASSERT_EQ(runs.size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expected[i].text) << c.text;
            EXPECT_EQ(runs[i].bold, c.expected[i].bold) << c.text;
            // The tolerance leaves room for eight-bit colour channels: 128 / 255 is 0.502, against
            // the 0.5 expected for green.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.expected[i].color[k], 0.003f) << c.text;
        }
    }
}

// A canvas with overlapping elements, bottom to top:
//   Back   (image, whole screen, not a raycast target)
//   Panel  (image, 0..400 x 0..400)
//     Button A (0..200 x 0..200)
//   Overlay (group blocking no raycasts) with an image over A's left half
//   Button B (100..300 x 100..300), drawn above A where they overlap
TEST(RichText, ABoldTextMakesEveryRunBoldAndKeepsTheirColours) {
    Testing::TestEngine test;
    auto& label = test.Engine().Scenes().Persistent().CreateObject("Label").AddComponent<Text>();
    label.text = "Level <color=#FF0000>3</color>";
    label.bold = true;
    // The component's bold flag is combined with the markup: neither run has a bold tag, yet both
    // come out bold.
    auto runs = label.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold && runs[1].bold);
    EXPECT_EQ(runs[1].color, glm::vec4(1, 0, 0, 1));
    // Changing the flag is enough; the next call to Runs() must already reflect it.
    label.richText = false;  // tags shown as they are, still bold
    runs = label.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Level <color=#FF0000>3</color>");
    EXPECT_TRUE(runs[0].bold);
}

// Builds one canvas whose creation order decides what covers what: later siblings lie above
// earlier ones, and children above their parents. The tests hit points where these overlap, so
// moving a box or reordering the calls in SetUp changes their expected targets. The click counters
// start at zero for each test, because the framework builds a new fixture every time.
class CanvasHits : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scene = test.Engine().Scenes().Persistent();
        auto& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        back = &Box(root, "Back", {0, 0}, {720, 1280}).AddComponent<Image>();
        back->raycastTarget = false;
        auto& panel = Box(root, "Panel", {0, 0}, {400, 400});
        panel.AddComponent<Image>();
        auto& a = Box(panel, "A", {0, 0}, {200, 200});
        a.AddComponent<Image>();
        buttonA = &a.AddComponent<Button>();
        auto& overlay = root.CreateChild("Overlay");
        // The group is on the parent, while the image is on its child, so the flag has to reach
        // down the tree for Shade to let the pointer through.
        overlay.AddComponent<CanvasGroup>().blocksRaycasts = false;
        Box(overlay, "Shade", {0, 0}, {100, 200}).AddComponent<Image>();
        auto& b = Box(root, "B", {100, 100}, {300, 300});
        b.AddComponent<Image>();
        buttonB = &b.AddComponent<Button>();
        // Release() lets the subscription outlive the temporary that Subscribe returns; the click
        // counts in the tests depend on it.
        buttonA->OnClick().Subscribe([this] { ++clicksA; }).Release();
        buttonB->OnClick().Subscribe([this] { ++clicksB; }).Release();
    }

    // Turns a pair of corners into a position and a size. B, given as (100, 100) and (300, 300),
    // gets the position 100, 100 and the size 200 x 200.
    GameObject& Box(GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max) {
        auto& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        // Anchors at a single point add no span of their own, so sizeDelta is the box's whole
        // size.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        // Positions are relative to the parent's bottom-left; every parent here starts at 0,0.
        rt.anchoredPosition = min;
        rt.sizeDelta = max - min;
        return o;
    }

    Testing::TestEngine test;
    // These pointers are borrowed: the scene's objects own the components, and a pointer must not
    // be used once its object has been destroyed.
    Image* back = nullptr;
    Button* buttonA = nullptr;
    Button* buttonB = nullptr;
    int clicksA = 0, clicksB = 0;
};

TEST_F(CanvasHits, TopmostRaycastTargetWins) {
    struct Case {
        glm::vec2 point;
        const char* target;     // object of the topmost raycast target, or "" for none
        const char* selectable; // object of the receiving button, or ""
    } cases[] = {
        {{50, 50}, "A", "A"},            // the shade above does not block raycasts
        {{150, 150}, "B", "B"},          // B overlaps A and is drawn later
        {{250, 250}, "B", "B"},
        {{350, 350}, "Panel", ""},       // panel image: consumed, but nothing to press
        {{600, 1000}, "", ""},           // only the non-target background: the game gets it
    };
    for (auto& c : cases) {
        // The two results differ on purpose: the target is the topmost graphic that stops the
        // pointer, the selectable is the control that would receive the press. The bare panel has
        // the first without the second.
        UiHit hit = UiRaycast(c.point);
        EXPECT_EQ(hit.target ? hit.target->Owner().Name() : "", c.target) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.selectable ? hit.selectable->Owner().Name() : "", c.selectable) << c.point.x << "," << c.point.y;
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(UiHitTest(c.point), std::string(c.target) != "");
    }
}

TEST_F(CanvasHits, HiddenDisabledAndGatedElementsLetThePointerThrough) {
    // The point lies on B, A and the panel at once, so taking B away has to uncover A, the panel's
    // child, and not the panel.
    buttonB->Owner().SetActive(false);
    EXPECT_EQ(UiRaycast({150, 150}).selectable, buttonA);

    buttonB->Owner().SetActive(true);
    // A group on the button's own object applies to that button too.
    buttonB->Owner().AddComponent<CanvasGroup>().interactable = false;
    UiHit hit = UiRaycast({150, 150});
    EXPECT_EQ(hit.target->Owner().Name(), "B") << "a non-interactable button still covers what is below";
    EXPECT_EQ(hit.selectable, nullptr);

    // The group is still non-interactable here. Only the raycast flag changes, which shows that
    // this flag alone decides whether the element covers what lies below.
    buttonB->Owner().GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiRaycast({150, 150}).selectable, buttonA);
}

TEST_F(CanvasHits, ClickNeedsPressAndReleaseOnTheSameButton) {
    EXPECT_TRUE(UiPointer::Down({150, 150}));
    EXPECT_TRUE(buttonB->IsPressed());
    // The release is 10 units away from the press but still on B: the button has to match, not the
    // point.
    EXPECT_TRUE(UiPointer::Up({160, 160}));
    EXPECT_EQ(clicksB, 1);
    EXPECT_FALSE(buttonB->IsPressed());

    // Pressed on B, released over A: no click anywhere, but the release belongs to the UI.
    EXPECT_TRUE(UiPointer::Down({250, 250}));
    // The pointer is over A now, yet the move still counts as the UI's because the press began
    // there.
    EXPECT_TRUE(UiPointer::Move({50, 50}));
    EXPECT_TRUE(UiPointer::Up({50, 50}));
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 1);

    // A press on empty screen is the game's, all the way to its release.
    EXPECT_FALSE(UiPointer::Down({600, 1000}));
    // This point is on B. The answer is still false, since the owner of a gesture is settled by
    // its Down and not by what the pointer passes over later.
    EXPECT_FALSE(UiPointer::Move({150, 150}));
    EXPECT_FALSE(UiPointer::Up({150, 150}));
    EXPECT_EQ(clicksB, 1);
}

TEST_F(CanvasHits, ButtonDestroyedWhilePressedIsForgotten) {
    EXPECT_TRUE(UiPointer::Down({150, 150}));
    buttonB->Owner().Destroy();
    // From here on buttonB points to a destroyed component and must not be read.
    test.Step();  // destruction happens at the end of the frame
    // The UI took the press, so it also takes the release, although the pressed button is gone. A
    // now lies uncovered under the point and must not get the click in its place.
    EXPECT_TRUE(UiPointer::Up({150, 150}));
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(CanvasHits, HoverAndPressTintTheButton) {
    EXPECT_EQ(buttonB->CurrentTint(), buttonB->normalColor);
    UiPointer::Move({150, 150});
    EXPECT_TRUE(buttonB->IsHovered());
    EXPECT_EQ(buttonB->CurrentTint(), buttonB->highlightedColor);
    UiPointer::Down({150, 150});
    // The pointer is still over the button, so it is hovered and pressed at once; the pressed
    // colour takes precedence.
    EXPECT_EQ(buttonB->CurrentTint(), buttonB->pressedColor);
    UiPointer::Up({150, 150});
    // The button keeps its hover until a move reports the pointer elsewhere, so the tint is only
    // checked again after this one.
    UiPointer::Move({600, 1000});
    EXPECT_FALSE(buttonB->IsHovered());
    buttonB->interactable = false;
    EXPECT_EQ(buttonB->CurrentTint(), buttonB->disabledColor);
}

// The scale works about the pivot. At half size about the corner, B covers 100..200, so (190, 190)
// hits it and (250, 250) falls through to the panel. About the centre it covers 150..250 at half
// size and 50..350 at one and a half. In the last case, (200, 200) is the far corner of A, so the
// hit test has to count that edge as inside.
TEST_F(CanvasHits, AScaledButtonCatchesThePointerWhereItIsDrawn) {
    // B is laid out over 100..300 on both axes, above A (0..200) and the panel.
    struct Case {
        const char* name;
        glm::vec2 pivot;
        float scale;
        glm::vec2 point;
        const char* target;
    } cases[] = {
        {"shrunk about its corner: the far part of its rect is gone", {0, 0}, 0.5f, {250, 250}, "Panel"},
        {"shrunk about its corner: the near part remains", {0, 0}, 0.5f, {190, 190}, "B"},
        {"shrunk about its centre: the corner shows A below", {0.5f, 0.5f}, 0.5f, {120, 120}, "A"},
        {"shrunk about its centre: the middle is still B", {0.5f, 0.5f}, 0.5f, {240, 240}, "B"},
        {"grown about its centre: beyond its laid-out rect", {0.5f, 0.5f}, 1.5f, {340, 340}, "B"},
        {"scaled to nothing: gone", {0.5f, 0.5f}, 0.0f, {200, 200}, "A"},
    };
    auto& rt = *buttonB->Owner().GetComponent<RectTransform>();
    for (auto& c : cases) {
        // The pivot moves the laid-out rect too; keep it at 100..300.
        rt.pivot = c.pivot;
        // With the pivot at 0.5 the position becomes 200, and half of the 200-unit size on either
        // side gives 100..300 again.
        rt.anchoredPosition = glm::vec2(100) + c.pivot * 200.0f;
        // The scale is assigned, not multiplied, so no case inherits the one before it.
        buttonB->GetTransform().localScale = glm::vec3(c.scale);
        UiHit hit = UiRaycast(c.point);
        EXPECT_EQ(hit.target ? hit.target->Owner().Name() : "", c.target) << c.name;
    }

    // A click goes through the dispatcher by the same area.
    rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 100};
    buttonB->GetTransform().localScale = glm::vec3(0.5f);
    // At half size about (100, 100) the button ends at 200. The first press and release land on
    // the panel and the second pair on the button, hence exactly one click.
    UiPointer::Down({250, 250});
    UiPointer::Up({250, 250});
    UiPointer::Down({180, 180});
    UiPointer::Up({180, 180});
    EXPECT_EQ(clicksB, 1);
}

TEST(CanvasDraws, ScalesMultiplyDownTheTreeAboutEachPivot) {
    Testing::TestEngine test;
    auto& root = test.Engine().Scenes().Persistent().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto& window = root.CreateChild("Window");
    window.AddComponent<RectTransform>().Stretch();  // 720 x 1280, pivot at its centre (360, 640)
    window.GetTransform().localScale = glm::vec3(0.5f);
    auto& badge = window.CreateChild("Badge");
    auto& badgeRect = badge.AddComponent<RectTransform>();
    badgeRect.SetAnchors({1, 1}, {1, 1});  // top-right corner
    badgeRect.pivot = {1, 1};
    badgeRect.sizeDelta = {100, 60};       // laid out at 620..720 x 1220..1280
    badge.GetTransform().localScale = glm::vec3(2.0f, 1.0f, 1.0f);
    badge.AddComponent<Image>();
    auto& label = badge.CreateChild("Label");
    label.AddComponent<RectTransform>().Stretch();
    label.AddComponent<Text>().text = "3";

    auto items = CollectUiDraws();
    // The window has no graphic of its own, so only the badge's image and its label are listed.
    ASSERT_EQ(items.size(), 2u);
    // The badge doubles in width leftwards from its top-right corner (520..720 x 1220..1280), then
    // the window halves everything about the screen's centre.
    for (auto& item : items) {
        // The window maps each point to half its distance from (360, 640): 520 becomes 360 + 80 =
        // 440, 720 becomes 540, 1220 becomes 930 and 1280 becomes 960. The label fills the badge,
        // so the same numbers hold for both items.
        EXPECT_EQ(item.screenRect.min, glm::vec2(440, 930)) << item.graphic->Owner().Name();
        EXPECT_EQ(item.screenRect.max, glm::vec2(540, 960)) << item.graphic->Owner().Name();
        // The scales multiply per axis: 2 x 0.5 across and 1 x 0.5 upwards.
        EXPECT_EQ(item.objectScale, glm::vec2(1.0f, 0.5f)) << item.graphic->Owner().Name();
    }
    // The label covers the same area and is drawn above, but the hit goes to the badge's image.
    EXPECT_EQ(UiRaycast({450, 950}).target, badge.GetComponent<Image>());
    EXPECT_EQ(UiRaycast({700, 1250}).target, nullptr) << "its laid-out place is empty";

    window.GetTransform().localScale = glm::vec3(0.0f);
    EXPECT_TRUE(CollectUiDraws().empty()) << "a window scaled to nothing draws nothing";
}

TEST(CanvasControls, ToggleFlipsOnClickAndSliderFollowsThePointer) {
    Testing::TestEngine test;
    auto& root = test.Engine().Scenes().Persistent().CreateObject("Canvas");
    root.AddComponent<Canvas>();

    auto& t = root.CreateChild("Toggle");
    auto& tr = t.AddComponent<RectTransform>();
    tr.SetAnchors({0, 0}, {0, 0}), tr.pivot = {0, 0}, tr.sizeDelta = {100, 100};
    t.AddComponent<Image>();
    auto& check = t.CreateChild("Check");
    auto& toggle = t.AddComponent<Toggle>();
    // The toggle shows and hides this whole object, which is why the test reads the check's active
    // state.
    toggle.graphic = &check;
    // Starts from a known off state, so that the click below has to switch it on.
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> toggled;
    toggle.OnValueChanged().Subscribe([&](bool v) { toggled.push_back(v); }).Release();
    UiPointer::Down({50, 50});
    UiPointer::Up({50, 50});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.ActiveSelf());
    toggle.SetIsOn(true);  // no change, no event
    EXPECT_EQ(toggled, std::vector<bool>{true});

    auto& s = root.CreateChild("Slider");
    auto& sr = s.AddComponent<RectTransform>();
    // The slider spans x from 200 to 600, so a pointer at 300 is 100 / 400 along, which is 2.5 on
    // the 0..10 range.
    sr.SetAnchors({0, 0}, {0, 0}), sr.pivot = {0, 0}, sr.anchoredPosition = {200, 0}, sr.sizeDelta = {400, 50};
    s.AddComponent<Image>();
    auto& slider = s.AddComponent<Slider>();
    slider.minValue = 0, slider.maxValue = 10, slider.wholeNumbers = true;
    std::vector<float> values;
    slider.OnValueChanged().Subscribe([&](float v) { values.push_back(v); }).Release();
    UiPointer::Down({300, 25});  // a quarter along
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);  // 2.5 rounds up
    // The pointer has left the slider's rect, but the drag goes on until the release. The position
    // would be 1.75 of the length and is clamped to the maximum.
    UiPointer::Move({900, 25});  // dragged far beyond the end
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    UiPointer::Up({900, 25});
    // With a press held this would set 0; the list below would then have a third entry.
    UiPointer::Move({200, 25});  // no press: no change
    EXPECT_EQ(values, (std::vector<float>{3.0f, 10.0f}));
}

TEST(CanvasDraws, OrderAlphaAndSkippedElements) {
    Testing::TestEngine test;
    auto& scene = test.Engine().Scenes().Persistent();
    auto& top = scene.CreateObject("Top");
    // The canvas created first gets the higher order, so the expected sequence can only come from
    // sortOrder.
    top.AddComponent<Canvas>().sortOrder = 5;
    top.CreateChild("TopImage").AddComponent<Image>();
    auto& bottom = scene.CreateObject("Bottom");
    bottom.AddComponent<Canvas>().sortOrder = -1;
    auto& faded = bottom.CreateChild("Faded");
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& img = faded.CreateChild("Half").AddComponent<Image>();
    img.color = {1, 0, 0, 0.5f};
    faded.CreateChild("Invisible").AddComponent<CanvasGroup>().alpha = 0.0f;
    faded.FindChild("Invisible")->AddComponent<Image>();
    auto& off = faded.CreateChild("Off");
    off.AddComponent<Image>();
    off.SetActive(false);

    auto items = CollectUiDraws();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic->Owner().Name(), "Half");
    // The group's 0.5 multiplies the image's own 0.5.
    EXPECT_NEAR(items[0].color.a, 0.25f, 1e-6f);
    EXPECT_EQ(items[1].graphic->Owner().Name(), "TopImage");
}

TEST(CanvasSafeArea, KeepsItsRectInsideTheScreensSafeArea) {
    Testing::TestEngine test;
    auto& root = test.Engine().Scenes().Persistent().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto& safe = root.CreateChild("Safe");
    auto& rt = safe.AddComponent<RectTransform>();
    // The values are x, y, width and height from the bottom-left: the top edge is 40 + 1180 =
    // 1220, which leaves 60 of the 1280.
    Screen::SetSafeArea({0, 40, 720, 1180});  // a notch of 60 at the top, 40 of gesture bar below
    safe.AddComponent<SafeArea>();
    // The component fits its rect to the safe area while the engine runs, so a frame has to pass
    // before the rect is read.
    test.Step();
    UiRect r = rt.CanvasRect();
    // The screen's state is shared by all tests. The rect was copied beforehand, so the full area
    // can be put back before the checks.
    Screen::SetSafeArea({0, 0, 720, 1280});
    EXPECT_EQ(r.min, glm::vec2(0, 40));
    EXPECT_EQ(r.max, glm::vec2(720, 1220));
}

TEST(ScreenFill, TheLogicalScreenCoversEveryWindowAndGrowsAlongItsLongerSide) {
    struct Case {
        glm::ivec2 drawable;
        glm::vec2 logical;
    } cases[] = {
        {{720, 1280}, {720, 1280}},    // the reference
        {{360, 640}, {720, 1280}},     // the same aspect, smaller
        {{720, 1680}, {720, 1680}},    // 9:21: taller, same width
        {{1080, 2400}, {720, 1600}},   // 9:20 at three pixels per unit
        {{960, 1280}, {960, 1280}},    // 3:4: wider, same height
        {{1920, 1080}, {2275.56f, 1280}},  // landscape: never narrower than the reference
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawable.x << "x" << c.drawable.y);
        Screen::SetWindow(c.drawable, c.drawable, 96);
        EXPECT_NEAR(Screen::Width(), c.logical.x, 0.01f);
        EXPECT_NEAR(Screen::Height(), c.logical.y, 0.01f);
        EXPECT_EQ(Screen::Viewport().offset, glm::ivec2(0)) << "no bars";
        EXPECT_EQ(Screen::Viewport().size, c.drawable);
        EXPECT_NEAR(Screen::Width() / Screen::Height(), float(c.drawable.x) / float(c.drawable.y), 1e-4f) << "nothing stretched";
    }
    // A HiDPI window twice as dense: its corners are the logical screen's corners.
    Screen::SetWindow({540, 1260}, {1080, 2520}, 192);
    // Window coordinates run downwards from the top-left and logical ones upwards from the
    // bottom-left, so the window's origin maps to the top edge. The drawable has 1.5 pixels per
    // unit, which makes the screen 720 x 1680; the window's 270 of 540 is therefore 360.
    EXPECT_NEAR(Screen::WindowToScreen({0, 0}).x, 0.0f, 0.01f);
    EXPECT_NEAR(Screen::WindowToScreen({0, 0}).y, 1680.0f, 0.01f);
    glm::vec2 bottomMiddle = Screen::WindowToScreen({270, 1260});
    EXPECT_NEAR(bottomMiddle.x, 360.0f, 0.01f);
    EXPECT_NEAR(bottomMiddle.y, 0.0f, 0.01f);
    // Restores the reference size that the layout numbers in the other tests rely on.
    Screen::SetWindow({720, 1280}, {720, 1280}, 96);
}

TEST(ScreenSafeArea, DeviceInsetsInPixelsBecomeALogicalAreaThatFollowsAResize) {
    Screen::SetWindow({1080, 2400}, {1080, 2400}, 96);  // 1.5 pixels per unit
    Screen::SetSafeInsets({150, 60, 30, 0});
    // The insets are top, bottom, left and right in pixels. Divided by 1.5 they are 100, 40, 20
    // and 0, so the area starts at (20, 40) and measures 720 - 20 by 1600 - 140.
    EXPECT_EQ(Screen::SafeArea(), glm::vec4(20, 40, 700, 1600 - 40 - 100));
    Screen::SetWindow({720, 1280}, {720, 1280}, 96);
    // The insets were not set again: the screen keeps them in pixels and converts them anew for
    // each window, here at one pixel per unit.
    EXPECT_EQ(Screen::SafeArea(), glm::vec4(30, 60, 690, 1280 - 60 - 150)) << "the device's pixels, at the new scale";
    // Clears the shared insets for the tests that follow, as well as checking that none means the
    // whole screen.
    Screen::SetSafeInsets({});
    EXPECT_EQ(Screen::SafeArea(), glm::vec4(0, 0, 720, 1280));
}

}  // namespace

namespace {

// The pointer's press is not held by an engine object the test can reset, so it has to end when
// the engine it belongs to does. The inner scope destroys the first engine with its press still
// open.
TEST(UiPointerState, APressLeftOpenEndsWithItsEngine) {
    {
        Testing::TestEngine first;
        auto& root = first.Engine().Scenes().Persistent().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        root.CreateChild("Panel").AddComponent<Image>();  // 100x100 in the middle
        ASSERT_TRUE(Platform::UiPointer::Down({360, 640}));
    }
    Testing::TestEngine second;  // often at the same address as the first
    // The second engine has no canvas, so only a press left over from the first could make these
    // calls return true.
    EXPECT_FALSE(Platform::UiPointer::Move({360, 640})) << "no press carried over";
    EXPECT_FALSE(Platform::UiPointer::Up({360, 640}));
}

}  // namespace
