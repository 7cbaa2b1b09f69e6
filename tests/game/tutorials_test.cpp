// The tutorials over a small world of their own: a level number the test sets, a "tutorials_levels"
// config with repeated and overlapping entries, a kit of the test's texts, a fake input and the
// engine's preference store. The hint, the tip view and the mix window are built as their templates
// build them (inactive, injected, then switched on) and judged by what they show.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/tutorials/tutorials.h"
#include "input/input.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/fake_input.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;

// Stands in for the level service: tests write `number` directly, and whoever asks next gets the
// new value. `level` stays empty, so a caller of CurrentLevel finds no level object here.
class NumberedLevel final : public Orvane::Levels::ILevelProvider {
public:
    int CurrentLevelNumber() const override { return number; }
    const std::optional<Orvane::Levels::Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override { ++number; }
    void MoveTo(int levelNumber) override { number = levelNumber; }
    // The null second member means a level without a config, so this fake suits only code that
    // needs the number.
    Orvane::Levels::Level GetLevelByNumber(int levelNumber) override { return {levelNumber, nullptr}; }

    int number = 1;
    std::optional<Orvane::Levels::Level> level;
};

// The mixes the tutorial may teach: every mix of the colour, unless the test names which help.
class TaughtMixes final : public IMixLessons {
public:
    // Keeps a reference, not a copy: the settings must outlive this object, and mixes changed
    // later are seen at the next call.
    explicit TaughtMixes(const IMixingProvider& mixing) : mixing(mixing) {}
    std::vector<Mix> WinningMixes(const std::string& mainColor) const override {
        // Unset and empty differ: an unset `taught` passes on every mix of the colour, while a set
        // but empty list means that no mix helps.
        return taught ? *taught : mixing.GetAllMixesFor(mainColor);
    }
    std::optional<std::vector<Mix>> taught;

private:
    const IMixingProvider& mixing;
};

// The two tips of level 4 have different texts, so a test can tell from the label which entry was
// picked.
constexpr const char* Kit =
    "Key,English\n"
    "tip_two,Two\n"
    "tip_four,Four first\n"
    "tip_four_late,Four late\n"
    "tip_six,Six\n"
    "tap_to_shoot,Tap!\n";

// Builds the world in the constructor body, after the members exist: texts first, then config,
// then the bindings. Tests set the level number and then make a hint, tip or window, which reads
// that state as it starts.
class TutorialsWorld : public ::testing::Test {
protected:
    TutorialsWorld() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Resources is given the folder.
        std::ofstream(kitFolder.Path() / "Lockit.csv", std::ios::binary) << Kit;
        localizationSettings.Items = {{Platform::SystemLanguage::English}};
        resources = std::make_unique<Platform::Resources>(kitFolder.Path());
        device = std::make_unique<Platform::EnvironmentDeviceLanguage>(environment);
        l10n = std::make_unique<Corvid::Localization::L10n>(localizationSettings, *resources, Prefs(), *device);
        l10n->Initialize();
        l10n->PrepareLocalization();

        auto& tutorials = config.LevelTutorials;
        // Level 4 is listed twice, level 6 has both a tip and a mix, and level 7 has two mixes.
        // The order of the entries matters, because the tests expect the first one to win.
        tutorials.Tutorials = {{2, "tip_two"}, {4, "tip_four"}, {4, "tip_four_late"}, {6, "tip_six"}};
        tutorials.MixTutorials = {{6, "blue"}, {7, "red"}, {7, "yellow"}};
        // The order is fade-in, fade-out, time on screen, in seconds. At 60 frames a second, 0.5
        // gives 30 frames, 0.25 gives 15 and 1.0 gives 60.
        config.TutorialConfig = {0.5f, 0.25f, 1.0f};  // 30 frames in, 60 on screen, 15 out

        // Each mix names its result first, then its two ingredients. Blue is the second ingredient
        // of purple and green but the first of teal, so both ways of finding "the other colour"
        // are covered.
        mixing.mixes = {{"purple", "red", "blue"}, {"green", "yellow", "blue"}, {"teal", "blue", "white"}, {"orange", "red", "yellow"}};
        // Purple is left out on purpose: a mix whose result has no picture needs a case too. Teal
        // is the one entry with a picture path; the rest are plain colours.
        sprites.sprites = {{"red", {"", {1, 0, 0, 1}, true}},   {"blue", {"", {0, 0, 1, 1}, true}},
                           {"yellow", {"", {1, 1, 0, 1}, true}}, {"green", {"", {0, 1, 0, 1}, true}},
                           {"white", {"", {1, 1, 1, 1}, true}},  {"teal", {"UI/Sprites/teal", {0, 0.5f, 0.5f, 1}, false}},
                           {"orange", {"", {1, 0.5f, 0, 1}, true}}, {"red", {"", {0.5f, 0, 0, 1}, true}}};  // a later entry for red is never used

        container.Bind<Orvane::Levels::ILevelProvider, NumberedLevel>().FromInstance(levels);
        container.Bind<Orvane::Input::IInputProvider, Testing::FakeInput>().FromInstance(input);
        // The fixture owns this object, so the shared pointer gets a deleter that does nothing. An
        // ordinary one would delete an object that is not its own. The bindings below with the
        // same empty deleter work alike.
        container.Bind<Platform::PreferenceStore>().FromInstance(std::shared_ptr<Platform::PreferenceStore>(&Prefs(), [](auto*) {}));
        container.Bind<Corvid::Localization::L10n>().FromInstance(std::shared_ptr<Corvid::Localization::L10n>(l10n.get(), [](auto*) {}));
        container.Bind<SplotterConfig>().FromInstance(std::shared_ptr<SplotterConfig>(&config, [](auto*) {}));
        container.Bind<IMixingProvider, MixingSettings>().FromInstance(std::shared_ptr<MixingSettings>(&mixing, [](auto*) {}));
        container.Bind<TutorialSettings>().FromInstance(std::shared_ptr<TutorialSettings>(&sprites, [](auto*) {}));
        // A single provider serves the whole test, so it is asked again after the level number or
        // the config has changed, not rebuilt.
        container.Bind<ILevelTutorialProvider, LevelTutorialProvider>().AsSingle();
        container.Bind<IMixLessons, TaughtMixes>().FromInstance(lessons);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
    }

    Platform::PreferenceStore& Prefs() { return test.Engine().Prefs(); }
    ILevelTutorialProvider& Provider() { return container.Resolve<ILevelTutorialProvider>(); }

    // An object as a template leaves it: inactive while its parts are added, then injected.
    Platform::GameObject& Inactive(const std::string& name, Platform::GameObject* parent = nullptr) {
        // Without a parent the object goes into the persistent scene, so it stays in the engine
        // until a test destroys it.
        auto& object = parent ? parent->CreateChild(name) : test.Engine().Scenes().Persistent().CreateObject(name);
        // Must come before any component is added, so that no part starts working before its
        // dependencies are injected.
        object.SetActive(false);
        return object;
    }
    // The order matters: inject, switch on, then run one frame. That frame counts when a test
    // measures time, since the view has already started when this returns.
    void SwitchOn(Platform::GameObject& object) {
        Platform::InjectGameObject(container, object);
        object.SetActive(true);
        test.Step();  // Start runs before the first update
    }

    // Plain pointers into the scene: they must not be used once the object has been destroyed and
    // a frame has run.
    struct Hint {
        Platform::GameObject* object;
        Platform::Text* label;
    };
    Hint MakeHint() {
        auto& object = Inactive("TapHint");
        // The key has to be set before SwitchOn, because the hint's text is already expected when
        // MakeHint returns.
        object.AddComponent<TapHint>().hintKey = "tap_to_shoot";
        auto& label = Inactive("Label", &object).AddComponent<Platform::Text>();
        // The label's own switch is turned on while its parent is still off, so it appears
        // together with the hint.
        label.Owner().SetActive(true);
        // A placeholder that differs from the kit's text, so reading "Tap!" later proves that the
        // hint wrote the label.
        label.text = "authored";
        SwitchOn(object);
        return {&object, &label};
    }
    struct Tip {
        TutorialView* view;
        Platform::CanvasGroup* group;
        Platform::Text* label;
    };
    Tip MakeTip() {
        auto& object = Inactive("Tip");
        auto& group = object.AddComponent<Platform::CanvasGroup>();
        group.alpha = 1.0f;  // authored visible: the view decides
        auto& view = object.AddComponent<TutorialView>();
        auto& label = object.CreateChild("Label").AddComponent<Platform::Text>();
        SwitchOn(object);
        return {&view, &group, &label};
    }

    // Member order is part of the setup: the log comes first to cover the building of the rest,
    // and the engine precedes everything that uses its preferences.
    Platform::LogCapture log;
    Testing::TestEngine test;
    Testing::TempDir kitFolder;
    Corvid::Localization::LocalizationSettings localizationSettings;
    std::unique_ptr<Platform::Resources> resources;
    // A fixed environment keeps the language of the machine out of the test; the kit has an
    // English column only.
    Platform::FixedEnvironment environment{{{"LANG", "en_US.UTF-8"}}};
    std::unique_ptr<Platform::EnvironmentDeviceLanguage> device;
    std::unique_ptr<Corvid::Localization::L10n> l10n;
    SplotterConfig config;
    MixingSettings mixing;
    TutorialSettings sprites;
    std::shared_ptr<NumberedLevel> levels = std::make_shared<NumberedLevel>();
    std::shared_ptr<Testing::FakeInput> input = std::make_shared<Testing::FakeInput>();
    // Takes a reference to `mixing`, so it must be declared after it.
    std::shared_ptr<TaughtMixes> lessons = std::make_shared<TaughtMixes>(mixing);
    // Declared last and therefore destroyed first, while the fixture members it points to still
    // exist.
    Platform::DiContainer container;
};

TEST_F(TutorialsWorld, EachLevelGetsItsHintTipAndMixTutorialFromTheFirstListedEntry) {
    struct Row {
        int level;
        bool hint;
        const char* tipKey;     // what the provider answers; "" for none
        const char* floating;   // what the tip view shows; "" for nothing
        const char* mixColor;   // "" for none
    };
    const Row rows[] = {
        {1, true, "", "", ""},
        {2, false, "tip_two", "Two", ""},
        {3, false, "", "", ""},
        {4, false, "tip_four", "Four first", ""},    // two tips: the first listed wins
        {6, false, "tip_six", "", "blue"},           // a tip and a mix: the tip goes to the window
        {7, false, "", "", "red"},                   // two mixes: the first listed wins
        {40, false, "", "", ""},                     // beyond every configured level
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        levels->number = row.level;
        // A marker value shows whether the out parameter was written: when the answer is no, it
        // must be left as it was.
        std::string tipKey = "untouched", mainColor = "untouched";
        EXPECT_EQ(Provider().HasTutorialOnCurrentLevel(tipKey), *row.tipKey != '\0');
        EXPECT_EQ(tipKey, *row.tipKey ? row.tipKey : "untouched");
        EXPECT_EQ(Provider().HasMixTutorialOnCurrentLevel(mainColor), *row.mixColor != '\0');
        EXPECT_EQ(mainColor, *row.mixColor ? row.mixColor : "untouched");

        auto hint = MakeHint();
        EXPECT_EQ(hint.object->ActiveSelf(), row.hint);
        if (row.hint) {
            EXPECT_EQ(hint.label->text, "Tap!");
        }
        auto tip = MakeTip();
        // Level 6 is the telling row: the provider reports a tip, yet the view shows nothing,
        // because the mix window will use that tip as its title.
        EXPECT_EQ(tip.view->IsShowing(), *row.floating != '\0');
        if (*row.floating) {
            EXPECT_EQ(tip.label->text, row.floating);
        } else {
            EXPECT_EQ(tip.group->alpha, 0.0f) << "no tip: the authored view stays invisible";
        }
        hint.object->Destroy();
        tip.view->Owner().Destroy();
        // The frame lets the destruction take effect, so the next row starts without the old hint
        // and tip.
        test.Step();
    }
    // Compares against "True" rather than expecting an empty value, because the level 1 hint
    // stores "False" as its default.
    EXPECT_FALSE(Prefs().GetString("local:tap_tutorial") == "True") << "making hints marks nothing as shown";
}

TEST_F(TutorialsWorld, AMixTutorialWithNoMixThatHelpsLeavesTheTipFloating) {
    levels->number = 6;  // a tip and a mix tutorial for blue
    // Set but empty: the lessons answer "no mix" instead of falling back to the whole table. Level
    // 6 with the full table hides the tip, so this line alone makes the difference.
    lessons->taught = std::vector<Mix>{};
    auto tip = MakeTip();
    EXPECT_TRUE(tip.view->IsShowing()) << "the window will not open, so the tip is not kept for it";
    EXPECT_EQ(tip.label->text, "Six");
}

TEST_F(TutorialsWorld, ConfigAppliedAfterStartUpIsSeenAtTheNextQuestion) {
    levels->number = 9;
    std::string tipKey;
    EXPECT_FALSE(Provider().HasTutorialOnCurrentLevel(tipKey));
    // The provider is bound to this same config object. A provider that copied or indexed the
    // lists at its first question would miss this entry and fail the next check.
    config.LevelTutorials.Tutorials.push_back({9, "tip_two"});
    EXPECT_TRUE(Provider().HasTutorialOnCurrentLevel(tipKey));
    EXPECT_EQ(tipKey, "tip_two");
}

TEST_F(TutorialsWorld, TipFadesInStaysAndFadesOutOnTheConfiguredTimes) {
    levels->number = 2;
    auto tip = MakeTip();
    ASSERT_TRUE(tip.view->IsShowing());
    EXPECT_EQ(tip.label->text, "Two");
    // One frame has passed since the view started; the sequence steps from the next one.
    test.Step(15);
    // After 15 of 30 frames a linear fade would be at 0.5; the wide bounds leave room for an
    // easing curve.
    EXPECT_GT(tip.group->alpha, 0.2f) << "half way through the fade-in";
    EXPECT_LT(tip.group->alpha, 0.9f);
    test.Step(15);
    EXPECT_NEAR(tip.group->alpha, 1.0f, 0.001f);
    // Reaches frame 88 of the sequence (15 + 15 + 58), two short of frame 90, where the fade-out
    // begins.
    test.Step(58);
    EXPECT_NEAR(tip.group->alpha, 1.0f, 0.001f) << "fully shown for TimeOnScreen";
    // Frame 98 is 8 frames into the 15-frame fade-out, so the alpha must lie strictly between 0
    // and 1.
    test.Step(10);
    EXPECT_LT(tip.group->alpha, 1.0f);
    EXPECT_GT(tip.group->alpha, 0.0f);
    // Frame 108 is past the end of the sequence at 30 + 60 + 15 = 105.
    test.Step(10);
    EXPECT_EQ(tip.group->alpha, 0.0f);
    EXPECT_FALSE(tip.view->IsShowing());
}

TEST_F(TutorialsWorld, TapHintHidesOnTheFirstTapAndNeverShowsAgainAfterARestart) {
    auto first = MakeHint();
    ASSERT_TRUE(first.object->ActiveSelf());
    EXPECT_EQ(Prefs().GetString("local:tap_tutorial"), "False") << "the default is stored at once";
    input->Tap();
    // No frame is run after the tap: the hint has to hide and store its flag inside the input
    // callback itself.
    EXPECT_FALSE(first.object->ActiveSelf());
    EXPECT_EQ(Prefs().GetString("local:tap_tutorial"), "True");
    input->Tap();  // no longer listening: nothing happens, nothing breaks

    // A later run: the store read back from its file.
    Platform::PreferenceStore reread(test.DataPath());
    // A second store on the same data path sees only what reached the disk, so the tap must have
    // saved the flag without waiting for shutdown.
    EXPECT_EQ(reread.GetString("local:tap_tutorial"), "True");
    auto again = MakeHint();
    EXPECT_FALSE(again.object->ActiveSelf()) << "level 1 again, but the hint was tapped once";

    // A hint destroyed before any tap leaves no handler behind.
    Prefs().SetString("local:tap_tutorial", "False");
    auto third = MakeHint();
    ASSERT_TRUE(third.object->ActiveSelf());
    third.object->Destroy();
    test.Step();
    input->Tap();
    // The flag was reset to "False" above, so a handler that outlived its hint would show here by
    // writing "True".
    EXPECT_EQ(Prefs().GetString("local:tap_tutorial"), "False");
}

// Adds a hand-wired mix window to the tutorials world. Open builds it, switches it on and passes
// the colour; the tests then compare each image's tint with the authored grey to see what was
// filled.
class MixWindowWorld : public TutorialsWorld {
protected:
    struct Views {
        MixTutorialWindow* window;
        // One entry per mix view, with the images in the order first colour, second colour,
        // result.
        std::vector<std::array<Platform::Image*, 3>> images;
        Platform::Text* title;
    };
    // No tutorial sprite has this grey, so an image that still shows it was not given a colour by
    // the window.
    static constexpr glm::vec4 Authored{0.5f, 0.5f, 0.5f, 1.0f};

    // A window of `viewCount` mix views, opened with `color` as a builder opens it.
    Views Open(const std::string& color, size_t viewCount = 2) {
        auto& object = Inactive("MixTutorialWindow");
        auto& window = object.AddComponent<MixTutorialWindow>();
        Views made{&window, {}, nullptr};
        for (size_t i = 0; i < viewCount; ++i) {
            auto& row = object.CreateChild("Mix" + std::to_string(i));
            auto& view = row.AddComponent<MixView>();
            std::array<Platform::Image*, 3> images{};
            for (auto& image : images) {
                image = &row.CreateChild("Ball").AddComponent<Platform::Image>();
                image->color = Authored;
            }
            // The view is wired by hand, as a template would do it, and this has to be done before
            // the window is shown.
            view.firstColor = images[0], view.secondColor = images[1], view.resultColor = images[2];
            window.mixViews.push_back(&view);
            made.images.push_back(images);
        }
        made.title = &object.CreateChild("Tip").AddComponent<Platform::Text>();
        window.tutorialText = made.title;
        SwitchOn(object);
        // Comes after SwitchOn because the window needs its injected services to look up mixes,
        // pictures and the tip.
        window.ShowWithOptions(std::make_shared<MixTutorialOption>(color));
        return made;
    }
    static glm::vec4 Tint(const Platform::Image* image) { return image->color; }
};

TEST_F(MixWindowWorld, EachViewShowsTheMainColourTheOtherColourAndTheResultInTableOrder) {
    levels->number = 6;
    auto shown = Open("blue", 3);
    // blue's mixes: red+blue=purple (no picture for purple), yellow+blue=green, blue+white=teal.
    auto& rows = shown.images;
    // The taught colour takes the first place even though the table lists this mix as red, then
    // blue.
    EXPECT_EQ(Tint(rows[0][0]), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(Tint(rows[0][1]), glm::vec4(1, 0, 0, 1)) << "the other colour of red+blue is red, by the first entry";
    EXPECT_EQ(Tint(rows[0][2]), Authored) << "a result without a picture keeps its authored look";
    EXPECT_EQ(Tint(rows[1][1]), glm::vec4(1, 1, 0, 1)) << "blue as the second colour: the first is the other";
    EXPECT_EQ(Tint(rows[1][2]), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Tint(rows[2][1]), glm::vec4(1, 1, 1, 1)) << "blue as the first colour: the second is the other";
    EXPECT_EQ(rows[2][2]->sprite, "UI/Sprites/teal") << "a picture with a PNG draws it";
    EXPECT_EQ(rows[2][2]->cornerRadius, 0.0f);
    EXPECT_GE(rows[2][1]->cornerRadius, 1000.0f) << "a plain picture is a ball";
    EXPECT_TRUE(log.Contains("No tutorial sprite for colour purple")) << "the asset's gap is logged, the window still opens";
    // Exactly one error: the missing purple picture. The second entry for red must not add
    // another.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);

    EXPECT_TRUE(shown.title->Owner().ActiveSelf());
    EXPECT_EQ(shown.title->text, "Six") << "the level's tip is the window's title";
}

TEST_F(MixWindowWorld, OnlyTheMixesThatHelpWinTheLevelAreShown) {
    levels->number = 6;
    // With purple left out, green moves up to the first row: rows are filled from the helpful
    // mixes, not by position in the full table.
    lessons->taught = std::vector<Mix>{{"green", "yellow", "blue"}};  // of blue's three, only this one helps here
    auto shown = Open("blue", 2);
    EXPECT_EQ(Tint(shown.images[0][1]), glm::vec4(1, 1, 0, 1)) << "yellow + blue first, though red + blue is listed before it";
    EXPECT_EQ(Tint(shown.images[0][2]), glm::vec4(0, 1, 0, 1));
    for (auto* image : shown.images[1]) EXPECT_EQ(Tint(image), Authored) << "no second mix to teach";
    EXPECT_TRUE(shown.window->mixViews[0]->Owner().ActiveSelf());
    EXPECT_FALSE(shown.window->mixViews[1]->Owner().ActiveSelf()) << "an empty row is hidden, not shown grey";
}

// Covers more views than mixes, fewer views than mixes, and a colour with no mixes.
TEST_F(MixWindowWorld, ViewsBeyondTheColoursMixesKeepTheirAuthoredContentHiddenAndNoTipHidesTheTitle) {
    struct Row {
        const char* color;
        size_t views;
        size_t filled;
    };
    // Yellow has two mixes, green and orange: three views leave one empty, and a single view shows
    // only green. Black is in no mix, so both of its views stay empty.
    for (const Row row : {Row{"yellow", 3, 2}, Row{"yellow", 1, 1}, Row{"black", 2, 0}}) {
        SCOPED_TRACE(row.color);
        // The level's own mix colour is red, yet the window is opened with other colours: what it
        // shows follows the option passed in, not the level's entry.
        levels->number = 7;  // a mix tutorial and no tip
        auto shown = Open(row.color, row.views);
        for (size_t i = 0; i < row.views; ++i)
            for (auto* image : shown.images[i]) EXPECT_EQ(Tint(image) != Authored, i < row.filled) << "view " << i;
        // The window switches off the whole row object of an empty view, not just its images.
        for (size_t i = 0; i < row.views; ++i) EXPECT_EQ(shown.window->mixViews[i]->Owner().ActiveSelf(), i < row.filled) << "view " << i;
        EXPECT_FALSE(shown.title->Owner().ActiveSelf());
        shown.window->Owner().Destroy();
        test.Step();
    }
    // Running out of views or of mixes is a normal case and must not be logged as an error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
