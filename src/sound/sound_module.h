#pragma once
// "Corvid.Sound": the sounds, the vibrations, the view made from the template "Sounds", the sound
// settings asset and the SettingsChanged signal. The game binds its GameSounds itself.

#include <functional>
#include <string>
#include <type_traits>

#include "core/core.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "sound/sound_settings.h"

namespace Corvid::Sounds {

class SoundModule final : public Corvid::ModuleInstaller {
public:
    // Binds the settings asset; a game whose asset is a subclass binds that class too.
    using SettingsBinding = std::function<void(Corvid::AppContainer&)>;

    // The framework's own asset, "Settings/SoundSettings".
    SoundModule();
    explicit SoundModule(SettingsBinding bindSettings) : bindSettings(std::move(bindSettings)) {}

    // The asset "Settings/" + T's class name, bound as SoundSettings and as T.
    template <class T>
    static SettingsBinding SettingsOf() {
        static_assert(std::is_base_of_v<SoundSettings, T>, "A game's sound settings derive from SoundSettings");
        return [](Corvid::AppContainer& container) {
            if constexpr (std::is_same_v<T, SoundSettings>)
                container.Bind<SoundSettings>().FromResourceSettings();
            else
                container.Bind<SoundSettings, T, T>().FromResourceSettings();
        };
    }

    std::string Name() const override { return "Corvid.Sound"; }
    void InstallBindings() override;
    // RegisterSoundComponents.
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;

private:
    SettingsBinding bindSettings;
};

// Every sound component, for scenes and templates to name: "SoundsView", "SoundObject", the settings
// toggles with their localized look, the tap components and the vibration buttons.
void RegisterSoundComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Sounds
