// The module over the shipped kit: its self-check, the localized text, the language button and the
// switch panel, and the language kept for the next launch.

#include <gtest/gtest.h>

#include <fstream>

#include "localization_app.h"
#include "platform/log.h"

namespace {

using namespace LocalizationTesting;
using Platform::SystemLanguage;

// Runs the localization module on the shipped resources and checks it from its settings to the
// texts on screen. LocalizationApp installs the module and, unless told otherwise, runs the
// start-up hook that loads the texts; objects made from JSON are injected at once and wake with
// the next Step. Switching the language on L10n changes lookups immediately, while a label on
// screen is redrawn when LocalizationSwitched is fired. LabelObject describes such a label: its
// LocalizedText names its own object as the place of the Text it fills.
nlohmann::json LabelObject(const std::string& name, const std::string& key) {
    return {{"name", name},
            {"components", {{{"type", "Text"}}, {{"type", "LocalizedText"}, {"key", key}, {"text", name}}}}};
}

TEST(LocalizationModule, ChecksItsSettingsAndKit) {
    LocalizationApp shipped;
    EXPECT_TRUE(shipped.localization.Verify().Verified);

    // A resources folder with neither: the settings are reported first, and alone.
    Testing::TempDir empty;
    // Verify needs no more than the Resources binding here: InstallBindings is not called and the
    // container is not started.
    Corvid::AppContainer container;
    Platform::Resources resources(empty.Path());
    container.Bind<Platform::Resources>().FromInstance(resources);
    LocalizationInstaller installer;
    installer.SetContainer(container);
    auto result = installer.Verify();
    EXPECT_FALSE(result.Verified);
    EXPECT_EQ(result.Errors, (std::vector<std::string>{
        "LocalizationSettings asset is missing: add resources/Settings/LocalizationSettings.json listing the languages, "
        "e.g. {\"Items\": [{\"Language\": \"English\"}]} (resources are read at start-up; no rebuild needed)"}));

    std::filesystem::create_directories(empty.Path() / "Settings");
    std::ofstream(empty.Path() / "Settings/LocalizationSettings.json") << R"({"Items": [{"Language": "Klingon"}]})";
    // The same installer reports a new error once the file has changed, so Verify must read the
    // settings again and not keep its earlier result.
    EXPECT_EQ(installer.Verify().Errors, (std::vector<std::string>{
        "LocalizationSettings asset does not load: Unknown language \"Klingon\" in LocalizationSettings"}));

    // Replaces the Klingon file; without overwrite_existing the copy would fail because the target
    // exists. With valid settings the check gets as far as the missing kit.
    std::filesystem::copy_file(Platform::Resources::DefaultRoot() / "Settings/LocalizationSettings.json",
                               empty.Path() / "Settings/LocalizationSettings.json", std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(installer.Verify().Errors, (std::vector<std::string>{
        "Can not load Localization Kit file. Ensure that you have Lockit.csv file under Resources folder"}));
}

TEST(LocalizationModule, ALocalizedTextFollowsTheLanguageWithItsArguments) {
    LocalizationApp app(Environment{{"LANG", "ru_RU.UTF-8"}});
    auto& object = app.Make(LabelObject("Level", "level_number"));
    auto& label = *object.GetComponent<Platform::Text>();
    auto& localized = *object.GetComponent<LocalizedText>();
    // Given before the text has woken, so the argument has to be kept until the first frame draws
    // it.
    localized.SetArguments({7});
    app.test.Step();
    EXPECT_EQ(label.text, "Уровень 7");

    app.Localization().SwitchLanguageTo(SystemLanguage::Polish);
    EXPECT_EQ(label.text, "Уровень 7");  // nothing tells it yet
    app.Bus().Fire(LocalizationSwitched{SystemLanguage::Polish});
    EXPECT_EQ(label.text, "Poziom 7");
    // Once awake, a change of arguments redraws at once, without a signal or a frame.
    localized.SetArguments({8});
    EXPECT_EQ(label.text, "Poziom 8");

    object.Destroy();
    app.test.Step();
    app.Bus().Fire(LocalizationSwitched{SystemLanguage::Polish});  // a destroyed text hears nothing (the sanitizers watch)
}

TEST(LocalizationModule, ALocalizedTextMadeBeforeTheKitKeepsItsAuthoredTextUntilTheTextsAreReady) {
    // The false leaves the start-up hook out, so the object wakes while there are no texts to look
    // up.
    LocalizationApp app(Environment{{"LANG", "ru_RU.UTF-8"}}, std::nullopt, false);
    auto json = LabelObject("Loading", "loading");
    // Index 0 is the Text component in LabelObject's list. Its authored text differs from the key
    // by its capital letter, which lets the check below tell the two apart.
    json["components"][0]["text"] = "Loading";
    auto& object = app.Make(json);
    auto& label = *object.GetComponent<Platform::Text>();
    app.test.Step(3);
    EXPECT_EQ(label.text, "Loading") << "not the key";
    app.RunStartUpHook();
    app.test.Step();
    EXPECT_EQ(label.text, "Загрузка");
    object.Destroy();
    app.test.Step(2);  // a wait that outlives its text does nothing (the sanitizers watch)
}

TEST(LocalizationModule, ThePanelListsTheLanguagesAndSwitchesToThePickedOne) {
    LocalizationApp app;
    app.AddRoot();
    auto& button = app.Make({{"name", "LanguageButton"},
                             {"components", {{{"type", "Button"}},
                                             {{"type", "OpenLocalizationSwitchButton"}, {"button", "LanguageButton"},
                                              {"languageName", "LanguageButton/Name"}}}},
                             {"children", {{{"name", "Name"}, {"components", {{{"type", "Text"}}}}}}}});
    auto& title = app.Make(LabelObject("Title", "tap_to_play"));
    app.test.Step();
    auto& name = *button.Children().front()->GetComponent<Platform::Text>();
    EXPECT_EQ(name.text, "English");
    EXPECT_EQ(title.GetComponent<Platform::Text>()->text, "Tap to play");

    std::vector<SystemLanguage> announced;
    auto listening = app.Bus().Subscribe<LocalizationSwitched>([&](const LocalizationSwitched& s) { announced.push_back(s.SystemLanguage); });
    button.GetComponent<Platform::Button>()->Click();
    app.Bus().Fire<OpenLocalizationSwitchPanel>();  // a second request while it is open opens nothing
    ASSERT_EQ(app.Panels().size(), 1u);
    app.test.Step();  // the panel starts and makes its entries

    auto* panel = app.Panels().front();
    std::vector<std::string> names;
    for (auto* item : panel->localizationItems) names.push_back(item->label->text);
    // The entries stand in the order that GetSupportedLanguages gives in the shipped kit's test,
    // each named in its own language, so index 2 below is Polish.
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Русский", "Polski"}));

    panel->localizationItems.at(2)->button->Click();
    // Everything from here to the preferences follows from the click alone, with no Step in
    // between: the signal, the current language, the closed panel, both labels and the stored
    // choice.
    EXPECT_EQ(announced, (std::vector<SystemLanguage>{SystemLanguage::Polish}));
    EXPECT_EQ(app.Localization().Current(), SystemLanguage::Polish);
    EXPECT_TRUE(app.Panels().empty());
    EXPECT_EQ(name.text, "Polski");
    EXPECT_EQ(title.GetComponent<Platform::Text>()->text, "Dotknij, aby grać");
    // The choice is kept under two keys, and both must hold the language's name.
    EXPECT_EQ(app.test.Engine().Prefs().GetString("local:Lang"), "Polish");
    EXPECT_EQ(app.test.Engine().Prefs().GetString("Lang"), "Polish");

    app.Bus().Fire<OpenLocalizationSwitchPanel>();  // closed, so it opens again
    EXPECT_EQ(app.Panels().size(), 1u);
}

TEST(LocalizationModule, ThePickedLanguageIsTheNextLaunchsLanguage) {
    Testing::TempDir data;
    {
        LocalizationApp first(Environment{{"LANG", "en_US.UTF-8"}}, data.Path());
        first.AddRoot();
        first.Bus().Fire<OpenLocalizationSwitchPanel>();
        first.test.Step();
        first.Panels().at(0)->localizationItems.at(1)->button->Click();  // Русский
    }
    // The device now asks for Polish, and the first launch began in English, so Russian must come
    // from the stored pick.
    LocalizationApp second(Environment{{"LANG", "pl_PL.UTF-8"}}, data.Path());
    EXPECT_EQ(second.Localization().Current(), SystemLanguage::Russian);
    EXPECT_EQ(second.Localization().Localize("next"), "Далее");
}

TEST(LocalizationModule, ALoadingTipWaitsForTheTextsThenShowsOneTip) {
    LocalizationApp app(Environment{{"LANG", "pl_PL"}}, std::nullopt, false);
    auto& tip = app.Make({{"name", "Tip"},
                          {"components", {{{"type", "Text"}, {"text", "authored"}}, {{"type", "LoadingTipView"}, {"text", "Tip"}}}}});
    // A reference to the label's own string, so later checks see what the view writes.
    auto& text = tip.GetComponent<Platform::Text>()->text;
    app.test.Step(20);
    EXPECT_EQ(text, "");  // cleared at once, and nothing while the kit is not read
    app.RunStartUpHook();
    // Frames in one polling interval: the cast drops any fraction, and the two extra frames carry
    // the view past its next look at the texts.
    app.test.Step(static_cast<int>(LoadingTipView::PollSeconds / Testing::TestEngine::FixedStep) + 2);
    const std::vector<std::string> tips = {"Każde dotknięcie wystrzeliwuje pierwszą kulę", "Cel się obraca: wybierz właściwą chwilę"};
    EXPECT_NE(std::find(tips.begin(), tips.end(), text), tips.end()) << text;
}

TEST(LocalizationModule, CyrillicLanguagesTakeTheCyrillicFont) {
    LocalizationApp app(Environment{{"LANG", "ru_RU"}});
    auto& view = *app.Make({{"name", "Fonts"},
                            {"components", {{{"type", "LocalizedFontsView"},
                                             {"fonts", {{{"Font", "fonts/Latin"}, {"CyrillicFont", "fonts/Cyrillic"}}}}}}}})
                      .GetComponent<LocalizedFontsView>();
    EXPECT_TRUE(view.IsCyrillic());
    // A font with a listed partner is exchanged; one that is not listed comes back under its own
    // name.
    EXPECT_EQ(view.GetLocalizedFont("fonts/Latin"), "fonts/Cyrillic");
    EXPECT_EQ(view.GetLocalizedFont("fonts/Other"), "fonts/Other");
    app.Localization().SwitchLanguageTo(SystemLanguage::Polish);
    // The view follows L10n's current language when asked; no signal has been fired here.
    EXPECT_FALSE(view.IsCyrillic());
    EXPECT_EQ(view.GetLocalizedFont("fonts/Latin"), "fonts/Latin");
}

// The shipped kit: every key the screens use has its own text in every offered language, and the
// plural example reads right in each.
TEST(ShippedKit, EveryKeyIsTranslatedInEveryLanguage) {
    // Made before the app, so that messages logged while the kit loads are counted too.
    Platform::LogCapture log;
    LocalizationApp app;
    auto& l10n = app.Localization();
    const std::vector<std::string> keys = {"tap_to_play", "level_number", "level_completed", "level_failed", "next", "retry",
                                           "score", "best_score", "language", "sound", "music", "vibration", "balls_left",
                                           "points_earned", "loadingTip1", "loadingTip2", "langNameEnglish", "langNameRussian", "langNamePolish",
                                           "timerHoursShort", "timerMinutesShort", "timerSecondsShort"};
    std::map<std::string, std::map<SystemLanguage, std::string>> texts;
    ASSERT_EQ(l10n.GetSupportedLanguages(), (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Russian,
                                                                         SystemLanguage::Polish}));
    for (auto language : l10n.GetSupportedLanguages()) {
        l10n.SwitchLanguageTo(language);
        for (const auto& key : keys) {
            const auto text = l10n.Localize(key);
            // A result equal to the key counts as missing, the same as an empty one. With 22 keys
            // and three languages this makes 66 lookups.
            EXPECT_FALSE(text.empty() || text == key) << key << " in " << Platform::LanguageName(language);
            texts[key][language] = text;
        }
    }
    for (const auto& key : {"tap_to_play", "level_completed", "next", "retry", "language"})
        EXPECT_NE(texts[key][SystemLanguage::Russian], texts[key][SystemLanguage::Polish]) << key;  // no column copied
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);

    // The rows sit where the plural rules part. Russian 21 takes the singular form as 1 does,
    // while Polish 21 takes the form that 5 would and 22 the form of 2 to 4.
    const std::vector<std::tuple<SystemLanguage, int, std::string>> plurals = {
        {SystemLanguage::English, 1, "1 ball left"},        {SystemLanguage::English, 2, "2 balls left"},
        {SystemLanguage::Russian, 1, "Остался 1 шар"},      {SystemLanguage::Russian, 3, "Осталось 3 шара"},
        {SystemLanguage::Russian, 5, "Осталось 5 шаров"},   {SystemLanguage::Russian, 21, "Остался 21 шар"},
        {SystemLanguage::Polish, 1, "Została 1 kula"},      {SystemLanguage::Polish, 22, "Zostały 22 kule"},
        {SystemLanguage::Polish, 21, "Zostało 21 kul"},
    };
    for (const auto& [language, count, shown] : plurals) {
        l10n.SwitchLanguageTo(language);
        EXPECT_EQ(l10n.Localize("balls_left", {count}), shown);
    }
    // The log runs from the start of the test, so this check also covers the nine plural lookups.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

}  // namespace
