// The screens in the player's language, as the booted program shows them: the language chosen at a
// launch (stored by an earlier one, or the device's), the switch from the home screen's language
// button re-rendering what is open, the level number kept through every language, and the home
// screen's sound switches, which take their taps without starting the level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "localization/localization.h"
#include "localization/switch_panel.h"
#include "platform/canvas.h"
#include "support/program_boot.h"
#include "sound/localized_settings_toggle.h"
#include "sound/sound.h"
#include "ui/ui.h"

namespace LocalizedScreensTests {

using Corvid::Localization::L10n;
using Corvid::Localization::LocalizationItemView;
using Corvid::Localization::LocalizationSwitchPanel;
using Testing::CurrentWindow;
using Testing::Launch;
using Orvane::Levels::HomeWindow;
using Platform::SystemLanguage;

// Boots the program against temporary data folders and compares the text components under its
// windows with tables of expected strings per language. FirstLaunch seeds a folder with a saved
// level and perhaps a language, and its launch is gone before the test boots again on that folder,
// so the checked state has been through storage. The tables and the helpers that compare them find
// each text by its object's name. The tables spell out the digit 3, so they and this constant have
// to change together.
constexpr int SavedLevel = 3;

using Testing::Descendant;

// Gives back a placeholder instead of failing, so a missing object, or one without a Text, shows
// up in the comparison as a mismatch that names it, such as "(no text score)".
std::string TextOf(Corvid::Ui::Window<>& window, const std::string& name) {
    auto* object = Descendant(window.Owner(), name);
    auto* text = object ? object->GetComponent<Platform::Text>() : nullptr;
    return text ? text->text : "(no text " + name + ")";
}

// What the player reads on each screen, by the text object's name.
struct ScreenTexts {
    // Keyed by object name. TextsIn fills these by position with nested braces, so reordering the
    // members would silently swap the screens' expectations.
    std::map<std::string, std::string> home, completed, failed, game;
};

// The same object name may stand in several screens' maps: "level_number" is in all four, because
// each window carries its own copy of the label.
ScreenTexts TextsIn(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Russian:
            return {{{"level_number", "Уровень 3"}, {"tap_to_play", "Нажмите, чтобы играть"}, {"LanguageName", "Русский"}},
                    {{"level_completed", "Уровень пройден!"}, {"score", "Счёт"}, {"best_score", "Рекорд"}, {"next", "Далее"},
                     {"level_number", "Уровень 3"}},
                    {{"level_failed", "Уровень не пройден"}, {"retry", "Ещё раз"}, {"level_number", "Уровень 3"}},
                    {{"level_number", "Уровень 3"}}};
        case SystemLanguage::Polish:
            return {{{"level_number", "Poziom 3"}, {"tap_to_play", "Dotknij, aby grać"}, {"LanguageName", "Polski"}},
                    {{"level_completed", "Poziom ukończony!"}, {"score", "Wynik"}, {"best_score", "Najlepszy"}, {"next", "Dalej"},
                     {"level_number", "Poziom 3"}},
                    {{"level_failed", "Poziom nieudany"}, {"retry", "Ponów"}, {"level_number", "Poziom 3"}},
                    {{"level_number", "Poziom 3"}}};
        // English, and also whatever language has no case above, which matches the program's
        // fallback for a German device.
        default:
            return {{{"level_number", "Level 3"}, {"tap_to_play", "Tap to play"}, {"LanguageName", "English"}},
                    {{"level_completed", "Level complete!"}, {"score", "Score"}, {"best_score", "Best"}, {"next", "Next"},
                     {"level_number", "Level 3"}},
                    {{"level_failed", "Level failed"}, {"retry", "Retry"}, {"level_number", "Level 3"}},
                    {{"level_number", "Level 3"}}};
    }
}

// The settings row's labels in each language.
std::map<std::string, std::string> SwitchLabelsIn(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Russian: return {{"Sound", "Звук"}, {"Music", "Музыка"}, {"Vibration", "Вибрация"}};
        case SystemLanguage::Polish: return {{"Sound", "Dźwięk"}, {"Music", "Muzyka"}, {"Vibration", "Wibracje"}};
        default: return {{"Sound", "Sound"}, {"Music", "Music"}, {"Vibration", "Vibration"}};
    }
}

// Checks just the names listed, so other texts in the window go unnoticed. EXPECT rather than
// ASSERT lets one run report each wrong text.
void ExpectTexts(Corvid::Ui::Window<>& window, const std::map<std::string, std::string>& expected) {
    for (const auto& [name, text] : expected) EXPECT_EQ(TextOf(window, name), text) << name;
}

// The tiles are looked up under the row, not under the whole window, so an object elsewhere with
// the same name cannot stand in for one. A failed ASSERT leaves this helper only; the calling test
// carries on.
void ExpectSwitchLabels(HomeWindow& home, SystemLanguage language) {
    auto* row = Descendant(home.Owner(), "SoundSettingsRow");
    ASSERT_NE(row, nullptr) << "the home screen carries the settings row";
    for (const auto& [tile, label] : SwitchLabelsIn(language)) {
        auto* object = Descendant(*row, tile);
        ASSERT_NE(object, nullptr) << tile;
        EXPECT_EQ(object->FindChild("Label")->GetComponent<Platform::Text>()->text, label) << tile;
    }
}

// Sets (or, with none, clears) one variable of the process's environment for a scope.
class ScopedVariable {
public:
    // The old value is copied into a string before Apply runs, because setenv and unsetenv may
    // invalidate the pointer getenv returned.
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        Apply(value);
    }
    // A variable that was not set before is unset again rather than left as an empty string.
    ~ScopedVariable() { Apply(previous); }

private:
    void Apply(const std::optional<std::string>& value) {
        // The final 1 makes setenv overwrite a value that is already there.
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // Only the pointer is kept, and the destructor reads it again, so the name has to outlive the
    // object; the callers pass string literals.
    const char* name;
    std::optional<std::string> previous;
};

// A data folder whose program saved level 3 and, if told, the player's language choice.
void FirstLaunch(const std::filesystem::path& data, std::optional<SystemLanguage> chosen) {
    // Local to this function, so this program is torn down before the caller boots the next one on
    // the same folder.
    Launch first(data, "", Testing::TestEngine::FixedStep, SavedLevel);
    ASSERT_TRUE(first.placed);
    first.Save();
    // With no choice given no language is stored here, and the next boot has to go by the device's
    // locale.
    if (chosen) first.Container().Resolve<L10n>().SwitchLanguageTo(*chosen);
}

// Throws instead of using ASSERT, which needs a void function, while this one must return a
// reference. GoogleTest reports the exception as a failure of the test.
HomeWindow& OpenHome(Launch& launch) {
    launch.test.Step(30);  // past the entrance
    auto* home = CurrentWindow<HomeWindow>(launch.Container());
    if (!home) throw std::runtime_error("the flow opens the home screen at boot");
    return *home;
}

TEST(LocalizedScreens, TheHomeScreenShowsTheLanguageStoredOrTheDevicesAtBoot) {
    // LC_ALL and LC_MESSAGES set by the machine would hide LANG.
    ScopedVariable all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt);
    // The stored language and the locale disagree in the first two rows, so a boot that ignored
    // the stored one would fail: Polish stored over ru_RU.UTF-8 must show Polish.
    const struct {
        const char* name;
        std::optional<SystemLanguage> stored;
        std::string deviceLocale;
        SystemLanguage shown;
    } cases[] = {
        {"stored Russian", SystemLanguage::Russian, "en_US.UTF-8", SystemLanguage::Russian},
        {"stored Polish over a Russian device", SystemLanguage::Polish, "ru_RU.UTF-8", SystemLanguage::Polish},
        {"a Russian device, nothing stored", std::nullopt, "ru_RU.UTF-8", SystemLanguage::Russian},
        {"a German device: no German column", std::nullopt, "de_DE.UTF-8", SystemLanguage::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before either launch and declared ahead of them, so it is restored only after both
        // are gone. The folder is new for each case too, which keeps one case's stored language
        // out of the next.
        ScopedVariable lang("LANG", c.deviceLocale);
        Testing::TempDir data;
        FirstLaunch(data.Path(), c.stored);
        Launch launch(data.Path());
        ASSERT_TRUE(launch.placed);
        EXPECT_EQ(launch.Container().Resolve<L10n>().Current(), c.shown);
        auto& home = OpenHome(launch);
        ExpectTexts(home, TextsIn(c.shown).home);
        ExpectSwitchLabels(home, c.shown);
        for (auto& error : launch.log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
    }
}

// Drives the engine and the boot directly instead of through Launch, so that the frames before the
// localization is ready can be observed one by one.
TEST(LocalizedScreens, TheLoadingScreenSaysLoadingInTheStoredLanguageOnceTheKitIsLoaded) {
    Testing::TempDir data;
    FirstLaunch(data.Path(), SystemLanguage::Russian);
    Testing::TestEngine test(Testing::LevelFixture::Shared(), data.Path());
    Testing::ProgramBoot boot(test);
    Platform::Text* loading = nullptr;
    std::vector<std::string> beforeTheKit;  // each frame's text until the kit is loaded
    // The predicate also does the recording: it catches the label once, notes its text while the
    // localization is not ready, and ends the wait on the first check that finds it ready.
    ASSERT_TRUE(Testing::StepUntil(test, [&] {
        // The container can still be null in the early checks, hence the test for it before
        // resolving anything.
        auto* c = boot.Container();
        auto* loader = test.Engine().Scenes().GetSceneByName(Corvid::Flow::Scenes::Loader);
        auto* object = loader ? loader->FindObject("Splash/SplashCanvas/Loading") : nullptr;
        if (object && !loading) loading = object->GetComponent<Platform::Text>();
        const bool ready = c && c->Resolve<L10n>().IsReady();
        if (loading && !ready) beforeTheKit.push_back(loading->text);
        return ready;
    }));
    ASSERT_NE(loading, nullptr) << "the loading screen is up while the kit loads";
    // Without this the loop below could pass by having nothing to look at.
    ASSERT_FALSE(beforeTheKit.empty());
    // rfind with position 0 is a prefix test, so whatever follows the word, such as dots, is
    // accepted.
    for (const auto& shown : beforeTheKit) EXPECT_EQ(shown.rfind("Loading", 0), 0u) << "the authored text, not the key, before the kit: " << shown;
    // The wait stops as soon as the localization reports ready; one more frame lets the label take
    // up the translated text.
    test.Step();
    EXPECT_EQ(loading->text.rfind("Загрузка", 0), 0u) << loading->text;
}

// Picks `language` in the open switch panel.
void PickInThePanel(Launch& launch, SystemLanguage language) {
    // Gives the panel time to open, whether a tap or a signal asked for it.
    launch.test.Step(30);
    auto* panel = CurrentWindow<LocalizationSwitchPanel>(launch.Container());
    ASSERT_NE(panel, nullptr) << "the switch panel is open";
    LocalizationItemView* item = nullptr;
    for (auto* entry : panel->localizationItems)
        if (entry->Language() == language) item = entry;
    ASSERT_NE(item, nullptr);
    Testing::Tap(launch.test, *item->button);
    launch.test.Step(30);
    EXPECT_EQ(CurrentWindow<LocalizationSwitchPanel>(launch.Container()), nullptr) << "a pick closes the panel";
}

TEST(LocalizedScreens, ASwitchRerendersEveryOpenScreenAndKeepsTheLevelNumber) {
    // With nothing stored and a fixed locale the program starts in English, whatever the machine's
    // own settings.
    ScopedVariable all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt), lang("LANG", "en_US.UTF-8");
    Testing::TempDir data;
    FirstLaunch(data.Path(), std::nullopt);
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& home = OpenHome(launch);
    ExpectTexts(home, TextsIn(SystemLanguage::English).home);
    int started = 0;
    auto counted = launch.Container().Resolve<Platform::SignalBus>().Subscribe<Orvane::Levels::LevelStarted>([&] { ++started; });

    // From the home screen's own button.
    auto* button = Descendant(home.Owner(), "Language");
    ASSERT_NE(button, nullptr);
    Testing::Tap(launch.test, *button->GetComponent<Platform::Button>());
    PickInThePanel(launch, SystemLanguage::Polish);
    ExpectTexts(home, TextsIn(SystemLanguage::Polish).home);
    ExpectSwitchLabels(home, SystemLanguage::Polish);
    EXPECT_EQ(started, 0) << "neither the language button nor the panel starts the level";
    // Compares addresses: the switch must update the same window, not close it and open another.
    EXPECT_EQ(CurrentWindow<HomeWindow>(launch.Container()), &home);

    // With the in-level and result screens open over it too (each made in Polish, so a screen
    // that misses the switch keeps Polish texts).
    auto& builder = launch.Container().Resolve<Corvid::Ui::UiBuilder>();
    auto& game = builder.CreateWindow<Orvane::Levels::GameWindow>();
    auto& completed = builder.CreateWindow<Orvane::Levels::LevelCompletedWindow>();
    auto& failed = builder.CreateWindow<Orvane::Levels::LevelFailedWindow>();
    launch.test.Step(30);
    // Confirms the Polish starting point, without which the switches below would prove less.
    ExpectTexts(completed, TextsIn(SystemLanguage::Polish).completed);
    auto& bus = launch.Container().Resolve<Platform::SignalBus>();
    // Each round changes the language, from Polish to Russian and then to English, so a text left
    // over from the round before cannot match.
    for (auto language : {SystemLanguage::Russian, SystemLanguage::English}) {
        SCOPED_TRACE(Platform::LanguageName(language));
        // The signal opens the panel without a tap on the home screen's button, which now has
        // other windows over it.
        bus.Fire<Corvid::Localization::OpenLocalizationSwitchPanel>();
        PickInThePanel(launch, language);
        const auto texts = TextsIn(language);
        ExpectTexts(home, texts.home);
        ExpectSwitchLabels(home, language);
        ExpectTexts(game, texts.game);
        ExpectTexts(completed, texts.completed);
        ExpectTexts(failed, texts.failed);
    }
    for (auto& error : launch.log.Texts(Platform::LogLevel::Error)) ADD_FAILURE() << error;
}

TEST(LocalizedScreens, TheHomeScreensSwitchesTakeTheirTapsShowTheirStateAndLeaveTheLevelWaiting) {
    Testing::TempDir data;
    FirstLaunch(data.Path(), std::nullopt);
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& home = OpenHome(launch);
    auto& sounds = launch.Container().Resolve<Corvid::Sounds::ISounds>();
    auto& vibrations = launch.Container().Resolve<Corvid::Sounds::IVibrations>();
    int started = 0;
    auto counted = launch.Container().Resolve<Platform::SignalBus>().Subscribe<Orvane::Levels::LevelStarted>([&] { ++started; });

    const struct {
        const char* tile;
        // Asks the service afresh at each call, so the same closure serves before and after a tap.
        std::function<bool()> state;
        const char* stored;
    } switches[] = {
        {"Sound", [&] { return sounds.SoundsEnabled(); }, "local:sound"},
        {"Music", [&] { return sounds.MusicEnabled(); }, "local:music"},
        {"Vibration", [&] { return vibrations.Enabled(); }, "local:vibrations"},
    };
    auto& prefs = launch.test.Engine().Prefs();
    for (const auto& s : switches) {
        SCOPED_TRACE(s.tile);
        auto* tile = Descendant(home.Owner(), s.tile);
        ASSERT_NE(tile, nullptr);
        auto* look = tile->GetComponent<Corvid::Sounds::LocalizedSettingsToggle>();
        ASSERT_NE(look, nullptr);
        auto* icon = tile->FindChild("Icon")->GetComponent<Platform::Image>();
        // Two taps cover both directions and leave the switch as it was found. From on, the first
        // expects the state false, "False" stored and the SwitchOff sprite; the second expects the
        // reverse. No starting state is assumed.
        for (int tap = 0; tap < 2; ++tap) {
            const bool before = s.state();
            EXPECT_EQ(icon->sprite, before ? "Ui/Settings/SwitchOn" : "Ui/Settings/SwitchOff") << "the mark shows the switch";
            Testing::Tap(launch.test, *tile->GetComponent<Platform::Toggle>());
            // Stops the test here, since a started level would make the remaining checks on the
            // home screen meaningless.
            ASSERT_EQ(started, 0) << "a switch's tap does not reach the home screen's whole-screen control";
            EXPECT_EQ(s.state(), !before) << "a tap switches it";
            EXPECT_EQ(prefs.GetString(s.stored, "<none>"), before ? "False" : "True");
            EXPECT_EQ(icon->sprite, before ? "Ui/Settings/SwitchOff" : "Ui/Settings/SwitchOn");
        }
    }
    // Leaves time for a start that comes some frames after the tap.
    launch.test.Step(60);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(CurrentWindow<HomeWindow>(launch.Container()), &home);

    // A tap beside the row still starts the level.
    auto* badge = Descendant(home.Owner(), "TapToPlayBadge");
    // Climbs from the window's object through its parents to the nearest Canvas, which is needed
    // to turn the badge's position into screen coordinates.
    auto* canvas = [&] {
        const Platform::Canvas* c = nullptr;
        for (auto* o = &home.Owner(); o && !c; o = o->Parent()) c = o->GetComponent<Platform::Canvas>();
        return c;
    }();
    ASSERT_NE(canvas, nullptr);
    // Whatever takes a touch at the badge's centre must be the window's whole-screen control, so
    // the badge itself does not swallow the tap.
    EXPECT_TRUE(Platform::UiRaycast(canvas->CanvasToScreen(badge->GetComponent<Platform::RectTransform>()->CanvasRect().Center())).selectable ==
                home.closeButton);
    Testing::Tap(launch.test, *home.closeButton);
    launch.test.Step(30);
    EXPECT_EQ(started, 1);
}

}  // namespace LocalizedScreensTests
