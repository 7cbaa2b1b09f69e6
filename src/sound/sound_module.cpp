/*
 * Sets up sound in two separate steps: container bindings for the services, view, settings and
 * signal, and registration of the component types under the names that scenes and templates use.
 * The field names given here are the keys of authored data, so renaming one breaks the assets that
 * use it. The small templates keep the toggles and the tap components uniform.
 */
#include "sound/sound_module.h"

#include "sound/game_sounds.h"
#include "sound/localized_settings_toggle.h"
#include "sound/settings_toggles.h"
#include "sound/sounds.h"
#include "sound/sounds_view.h"
#include "sound/tap_components.h"
#include "sound/vibrations.h"

namespace Corvid::Sounds {

// With SoundSettings itself, SettingsOf takes the branch that binds the class once, not as both
// base and subclass.
SoundModule::SoundModule() : SoundModule(SettingsOf<SoundSettings>()) {}

void SoundModule::InstallBindings() {
    Container().Bind<IVibrations, Vibrations>().AsSingle();
    Container().Bind<ISounds, Sounds>().AsSingle();
    Container().Bind<SoundsView>().FromComponentInNewTemplate("Sounds").AsSingle();
    // The binding chosen at construction runs here. It must hold a callable, as calling an empty
    // std::function throws.
    bindSettings(Container());
    Container().Resolve<Platform::SignalBus>().DeclareSignal<SettingsChanged>();
}

void SoundModule::RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts&) const {
    RegisterSoundComponents(registry);
}

namespace {

template <class T>
void RegisterToggle(Platform::ComponentRegistry& registry, const std::string& type) {
    // `inverted` is declared in SettingsToggle, so &T::inverted is a pointer to a member of that
    // base; the cast makes it a member pointer of T, the class being registered.
    registry.Register<T>(type).Field("inverted", static_cast<bool T::*>(&T::inverted));
}

template <class T>
void RegisterTap(Platform::ComponentRegistry& registry, const std::string& type) {
    registry.Register<T>(type).Set("overrideSound", [](T& tap, const nlohmann::json& j, Platform::TemplateContext&) {
        // An explicit null leaves overrideSound as the component was constructed; other values go
        // through the from_json of Audio.
        if (j.is_null()) return;
        tap.overrideSound = j.get<Audio>();
    });
}

}  // namespace

void RegisterSoundComponents(Platform::ComponentRegistry& registry) {
    registry.Register<SoundsView>("SoundsView")
        .Field("soundPrefab", &SoundsView::soundPrefab)
        .Ref("audioSource", &SoundsView::audioSource);
    registry.Register<SoundObject>("SoundObject").Ref("source", &SoundObject::source);

    // These three cover sound, music and vibration. SettingsType::ColourBlind gets no toggle here,
    // so the module that owns that switch has to register its own.
    RegisterToggle<SoundSettingsToggle>(registry, "SoundSettingsToggle");
    RegisterToggle<MusicSettingsToggle>(registry, "MusicSettingsToggle");
    RegisterToggle<VibroSettingsToggle>(registry, "VibroSettingsToggle");

    registry.Register<LocalizedSettingsToggle>("LocalizedSettingsToggle")
        .Ref("image", &LocalizedSettingsToggle::image)
        .Ref("label", &LocalizedSettingsToggle::label)
        .Field("onImage", &LocalizedSettingsToggle::onImage)
        .Field("offImage", &LocalizedSettingsToggle::offImage)
        .Field("onTextKey", &LocalizedSettingsToggle::onTextKey)
        .Field("offTextKey", &LocalizedSettingsToggle::offTextKey)
        .Field("settingsType", &LocalizedSettingsToggle::settingsType);

    RegisterTap<TapSound>(registry, "TapSound");
    RegisterTap<TapSoundButton>(registry, "TapSoundButton");
    RegisterTap<TapSoundToggle>(registry, "TapSoundToggle");

    registry.Register<PresetVibrationButton>("PresetVibrationButton").Field("preset", &PresetVibrationButton::preset);
    registry.Register<ConfigurableVibrationButton>("ConfigurableVibrationButton")
        .Field("vibration", &ConfigurableVibrationButton::vibration);
    registry.Register<ContinuousVibrationButton>("ContinuousVibrationButton")
        .Field("vibration", &ContinuousVibrationButton::vibration);
    registry.Register<AdvancedVibrationButton>("AdvancedVibrationButton")
        .Field("vibration", &AdvancedVibrationButton::vibration);
}

}  // namespace Corvid::Sounds
