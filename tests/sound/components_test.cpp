// The settings toggles and the tap and vibration components, on objects made from templates and
// injected from the sound module's container, as the window builder makes them.

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "sound/localized_settings_toggle.h"
#include "sound/settings_toggles.h"
#include "sound/tap_components.h"
#include "support/sound_app.h"

namespace {

using namespace Corvid::Sounds;
using Testing::Clip;
using Testing::RecordingHaptics;
using Testing::SoundApp;
using Testing::SoundAppOptions;

// An object with `components`, injected before it wakes; it starts on the next frame.
Platform::GameObject& Spawn(SoundApp& app, nlohmann::json components) {
    // The object starts inactive so that its components do not wake before they are injected.
    // Activating it first would let them wake without the container's services.
    nlohmann::json object = {{"name", "Control"}, {"active", false}, {"components", std::move(components)}};
    auto& made = app.Templates().Instantiate(object, *app.View().Owner().OwnerScene());
    Platform::InjectGameObject(app.Container(), made);
    made.SetActive(true);
    app.Step();
    return made;
}

// Press and release in one go, so the control goes through its own pointer handling, unlike
// SetIsOn, which sets the value directly.
void Click(Platform::Selectable& control) {
    control.OnPointerDown({0.0f, 0.0f});
    control.OnPointerUp({0.0f, 0.0f}, true);
}

// Arguments are sound, music, vibrations.
SoundAppOptions Options(bool sound, bool music, bool vibrations) {
    SoundAppOptions options;
    // The settings take music first and sound second, unlike this function. Options(false, true,
    // false) gives {true, false, false}: music on, sound and vibrations off.
    options.settings->androidDefaultSettings = {music, sound, vibrations};
    options.settings->tap.clip = Clip("tap", 0.1f);
    options.settings->tapVibro = HapticType::LightImpact;
    return options;
}

// One row: a toggle type, its `inverted` setting and the switch's start value. `shownOn` equals
// `enabled` when not inverted and its opposite when inverted.
struct ToggleCase {
    const char* type;
    bool inverted;
    bool enabled;     // the switch before
    bool shownOn;     // the toggle once started
};

TEST(SettingsToggles, ShowTheSwitchAndSetItBackWithSettingsChanged) {
    const ToggleCase cases[] = {
        {"SoundSettingsToggle", true, false, true},  // a mute button shows "on" while sounds are off
        {"SoundSettingsToggle", false, false, false},
        {"MusicSettingsToggle", true, true, false},
        {"MusicSettingsToggle", false, true, true},
        {"VibroSettingsToggle", true, false, true},
        {"VibroSettingsToggle", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.inverted ? " inverted" : "") << ", switch " << c.enabled);
        // All three switches start with the same value, so a row needs no knowledge of which one
        // its toggle controls.
        SoundApp app(Options(c.enabled, c.enabled, c.enabled));
        std::vector<SettingsChanged> changes;
        // Subscribed before the object is made, so a SettingsChanged fired while the toggle takes
        // its first state would be caught.
        auto subscription = app.Bus().Subscribe<SettingsChanged>([&](const SettingsChanged& s) { changes.push_back(s); });
        auto& object = Spawn(app, {{{"type", "Toggle"}}, {{"type", c.type}, {"inverted", c.inverted}}});
        auto& toggle = *object.GetComponent<Platform::Toggle>();
        auto& settingsToggle = *object.GetComponent<SettingsToggle>();
        // Reads the switch from the service that owns it, chosen by the toggle's own type, so the
        // check does not rely on what the toggle displays.
        auto current = [&] {
            switch (settingsToggle.Type()) {
                case SettingsType::Sound: return app.Sounds().SoundsEnabled();
                case SettingsType::Music: return app.Sounds().MusicEnabled();
                case SettingsType::Vibration: return app.Vibrations().Enabled();
                case SettingsType::ColourBlind: break;
            }
            return false;
        };
        EXPECT_EQ(toggle.IsOn(), c.shownOn);
        EXPECT_TRUE(changes.empty()) << "showing the switch is not a change";

        // Whether inverted or not, a click flips the switch. In the first row sounds are off and
        // the toggle is on; the click turns the toggle off and sounds on, and the event carries
        // true.
        Click(toggle);
        EXPECT_EQ(current(), !c.enabled);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].type, settingsToggle.Type());
        // `state` is the new value of the switch, not of the toggle, which differs from it when
        // inverted.
        EXPECT_EQ(changes[0].state, !c.enabled);
    }
}

TEST(SettingsToggles, AnInvertedSoundToggleSwitchedOffEnablesSounds) {
    SoundApp app(Options(false, true, true));
    std::vector<SettingsChanged> changes;
    auto subscription = app.Bus().Subscribe<SettingsChanged>([&](const SettingsChanged& s) { changes.push_back(s); });
    // `inverted` is not given here, and the toggle still comes up on with sounds off, so inverted
    // is what a component gets by default.
    auto& toggle = *Spawn(app, {{{"type", "Toggle"}}, {{"type", "SoundSettingsToggle"}}}).GetComponent<Platform::Toggle>();
    ASSERT_TRUE(toggle.IsOn());
    // Set from code and not by a click: the component reacts to the value change, whatever caused
    // it.
    toggle.SetIsOn(false);
    EXPECT_TRUE(app.Sounds().SoundsEnabled());
    // The switch is stored as the text "True", not as a number.
    EXPECT_EQ(app.Stored("sound"), "True");
    // 0 is the mixer's value with sounds enabled; it does not mean silence here.
    EXPECT_FLOAT_EQ(app.Mixer("sound"), 0.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].type, SettingsType::Sound);
    EXPECT_TRUE(changes[0].state);
}

TEST(TapComponents, AButtonTapPlaysTheTapAndItsHaptic) {
    // Declared before the app, so the recorder is in place while the app is built and outlives it.
    RecordingHaptics haptics;
    SoundApp app(Options(true, true, true));
    auto& button = *Spawn(app, {{{"type", "Button"}}, {{"type", "TapSoundButton"}}}).GetComponent<Platform::Button>();
    Click(button);
    auto sounds = app.SoundObjects();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->source->clip->Name(), "tap");
    EXPECT_EQ(haptics.played, std::vector<std::string>{"preset 4"});  // LightImpact
}

TEST(TapComponents, AToggleTapsOnEveryChangeAndTheSwitchesGateEachHalf) {
    RecordingHaptics haptics;
    SoundApp app(Options(false, true, true));  // sounds off, vibrations on
    auto& toggle = *Spawn(app, {{{"type", "Toggle"}}, {{"type", "TapSoundToggle"}}}).GetComponent<Platform::Toggle>();
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    // Two changes, on and off, give two haptics and no sound object, because the sound switch is
    // off.
    EXPECT_TRUE(app.SoundObjects().empty());
    EXPECT_EQ(haptics.played.size(), 2u);

    app.Sounds().SoundsEnabled(true);
    app.Vibrations().Enabled(false);
    // The toggle was left off above, so this is a real change. With the switches swapped, one
    // sound appears and the haptic count stays at 2.
    toggle.SetIsOn(true);
    EXPECT_EQ(app.SoundObjects().size(), 1u);
    EXPECT_EQ(haptics.played.size(), 2u);
}

TEST(TapComponents, AnOverrideSoundReplacesTheTap) {
    SoundApp app(Options(true, true, true));
    // The override brings its own clip and volume. Options still sets up the ordinary tap, so
    // finding one sound shows that the two are not played together.
    auto& button = *Spawn(app, {{{"type", "Button"}}, {{"type", "TapSoundButton"}, {"overrideSound", {{"clip", "Sounds/hit_push"}, {"volume", 0.5}}}}})
                        .GetComponent<Platform::Button>();
    Click(button);
    auto sounds = app.SoundObjects();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->source->clip->Name(), "Sounds/hit_push");
    // The ordinary tap from Options lasts 0.1 seconds, so the length also tells the two clips
    // apart.
    EXPECT_FLOAT_EQ(sounds[0]->source->clip->Length(), 0.2f);  // the shipped file (4410 samples at 22050 Hz), read by its header
    EXPECT_FLOAT_EQ(sounds[0]->source->volume, 0.5f);
}

// The component's JSON, and the text the recorder is expected to note for one click.
struct VibrationCase {
    nlohmann::json component;
    std::string played;
};

TEST(VibrationButtons, EachKindPlaysItsHapticOnlyWhileVibrationsAreOn) {
    // The numbers in the text follow the order intensity, sharpness, duration. The last row gives
    // no rumble and no fallback, so its text shows empty rumble lists and the default LightImpact.
    const VibrationCase cases[] = {
        {{{"type", "PresetVibrationButton"}, {"preset", "HeavyImpact"}}, "preset 6"},
        {{{"type", "ConfigurableVibrationButton"}, {"vibration", {{"intensity", 0.5}, {"sharpness", 0.25}}}},
         "transient 0.5 0.25"},
        {{{"type", "ContinuousVibrationButton"}, {"vibration", {{"intensity", 1}, {"sharpness", 0.5}, {"duration", 0.75}}}},
         "continuous 1 0.5 0.75"},
        {{{"type", "AdvancedVibrationButton"},
          {"vibration", {{"iosPattern", "Haptics/buzz"}, {"androidPattern", {0, 40}}, {"androidAmplitudes", {0, 200}}}}},
         "pattern ios Haptics/buzz; android [0, 40] amplitudes [0, 200]; rumble [] low [] high []; fallback LightImpact"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component.dump());
        RecordingHaptics haptics;
        SoundApp app(Options(true, true, true));
        auto& button = *Spawn(app, {{{"type", "Button"}}, c.component}).GetComponent<Platform::Button>();
        Click(button);
        EXPECT_EQ(haptics.played, std::vector<std::string>{c.played});
        // A tap clip is configured and sounds are on, so silence here comes from the component
        // itself.
        EXPECT_TRUE(app.SoundObjects().empty()) << "a vibration button makes no sound";
        app.Vibrations().Enabled(false);
        Click(button);
        // The count stays at 1 because the second click came with vibrations off.
        EXPECT_EQ(haptics.played.size(), 1u);
    }
}

}  // namespace

namespace {

TEST(SettingsRow, TheShippedRowShowsAndSetsEachSwitchWithATap) {
    RecordingHaptics haptics;
    SoundApp app(Options(false, true, false));  // sound off, music on, vibrations off
    auto& row = app.Templates().Instantiate("Templates/Settings/SoundSettingsRow", *app.View().Owner().OwnerScene());
    Platform::InjectGameObject(app.Container(), row);
    app.Step();
    // Searches the direct children of the row by name. A missing name throws, which ends the test
    // with a clear message.
    auto toggleOf = [&](const char* name) -> Platform::Toggle& {
        for (auto& child : row.Children())
            if (child->Name() == name) return *child->GetComponent<Platform::Toggle>();
        throw std::runtime_error(std::string("no toggle ") + name);
    };
    // Mute buttons: "on" while the switch is off.
    EXPECT_TRUE(toggleOf("Sound").IsOn());
    EXPECT_FALSE(toggleOf("Music").IsOn());
    EXPECT_TRUE(toggleOf("Vibration").IsOn());

    Click(toggleOf("Sound"));
    EXPECT_TRUE(app.Sounds().SoundsEnabled());
    // The tap is heard although sounds were off before the click, so the switch is set before the
    // tap component asks for its sound.
    EXPECT_EQ(app.SoundObjects().size(), 1u) << "the tap of the toggle that just turned sounds on";
    Click(toggleOf("Vibration"));
    EXPECT_TRUE(app.Vibrations().Enabled());
    // One entry, not two: the click on Sound came while vibrations were still off, and the click
    // on Vibration switched them on in time for its own haptic.
    EXPECT_EQ(haptics.played, std::vector<std::string>{"preset 4"});
    Click(toggleOf("Music"));
    EXPECT_FALSE(app.Sounds().MusicEnabled());
    EXPECT_EQ(app.Stored("music"), "False");

    // Another module's switch in the same row: not a mute button, so "on" while it is on.
    EXPECT_FALSE(toggleOf("ColourBlind").IsOn());
    Click(toggleOf("ColourBlind"));
    EXPECT_TRUE(Testing::ForeignSwitchToggle::state);
    EXPECT_TRUE(toggleOf("ColourBlind").IsOn());
    // The state is static and outlives this test, so it is put back for the tests that follow.
    Testing::ForeignSwitchToggle::state = false;
}

TEST(SettingsRow, EachSwitchsMarkAndLabelFollowItsOwnSettingAndTheLanguage) {
    SoundApp app(Options(false, true, false));  // sound off, music on, vibrations off
    // Set before the row is made, because the mark takes its first state from the toggle when the
    // row starts.
    Testing::ForeignSwitchToggle::state = true;  // another module's switch, read through its toggle
    auto& l10n = app.Container().Resolve<Corvid::Localization::L10n>();
    // The localization is ready before the row exists, so the labels have their texts when they
    // are first checked.
    l10n.Initialize();
    l10n.PrepareLocalization();
    auto& row = app.Templates().Instantiate("Templates/Settings/SoundSettingsRow", *app.View().Owner().OwnerScene());
    Platform::InjectGameObject(app.Container(), row);
    app.Step();
    auto look = [&](const char* tile) -> Corvid::Sounds::LocalizedSettingsToggle& {
        return *row.FindChild(tile)->GetComponent<Corvid::Sounds::LocalizedSettingsToggle>();
    };
    // Each tile holds its mark and its text as children, so "Sound" leads to "Sound/Icon" here and
    // to "Sound/Label" below.
    auto sprite = [&](const char* tile) { return row.FindChild(std::string(tile) + "/Icon")->GetComponent<Platform::Image>()->sprite; };
    auto label = [&](const char* tile) { return row.FindChild(std::string(tile) + "/Label")->GetComponent<Platform::Text>()->text; };
    const std::string on = "Ui/Settings/SwitchOn", off = "Ui/Settings/SwitchOff";
    // The mark shows the setting, not the (inverted, mute-style) toggle beside it.
    EXPECT_EQ(sprite("Sound"), off);
    EXPECT_EQ(sprite("Music"), on);
    EXPECT_EQ(sprite("Vibration"), off);
    EXPECT_EQ(sprite("ColourBlind"), on);
    Testing::ForeignSwitchToggle::state = false;

    // Only a change of its own type moves a mark.
    app.Bus().Fire(Corvid::Sounds::SettingsChanged{Corvid::Sounds::SettingsType::Music, false});
    // The signal is fired by hand and the music switch itself stays on, so the mark takes its
    // state from the signal and does not ask the service again.
    EXPECT_EQ(sprite("Music"), off);
    EXPECT_FALSE(look("Music").ShowsOn());
    EXPECT_EQ(sprite("Sound"), off);
    EXPECT_EQ(sprite("Vibration"), off);
    // The vibration switch stays off here too; just its mark moves.
    app.Bus().Fire(Corvid::Sounds::SettingsChanged{Corvid::Sounds::SettingsType::Vibration, true});
    EXPECT_EQ(sprite("Vibration"), on);
    EXPECT_EQ(sprite("Music"), off);
    app.Bus().Fire(Corvid::Sounds::SettingsChanged{Corvid::Sounds::SettingsType::ColourBlind, false});
    EXPECT_EQ(sprite("ColourBlind"), off);

    EXPECT_EQ(label("Sound"), "Sound");
    EXPECT_EQ(label("Vibration"), "Vibration");
    l10n.SwitchLanguageTo(Platform::SystemLanguage::Polish);
    // The signal is fired by the test after the language is switched, so the labels look up their
    // texts in the new language.
    app.Bus().Fire(Corvid::Localization::LocalizationSwitched{Platform::SystemLanguage::Polish});
    EXPECT_EQ(label("Sound"), "Dźwięk");
    EXPECT_EQ(label("Music"), "Muzyka");
    EXPECT_EQ(label("Vibration"), "Wibracje");
    EXPECT_EQ(label("ColourBlind"), "Daltonizm");
    // The real vibration switch is still off, so a refresh that read it again would show the "off"
    // mark. The component keeps the last state it was told.
    EXPECT_EQ(sprite("Vibration"), on) << "a language switch keeps the state shown";
}

}  // namespace
