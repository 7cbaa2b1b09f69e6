#pragma once
// A headless program with the sound module: the shipped "Sounds" and one-shot templates, a settings
// asset the test chooses, and GameSounds (or the game's) bound by a second module. A second SoundApp
// over the first one's data folder is a restart: the same preference file, a new container.

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/core.h"
#include "localization/localization.h"
#include "platform/audio.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "sound/sound.h"
#include "support/harness.h"

namespace Testing {

// The haptics the device was asked for, as text ("preset 4", "transient 0.5 0.25", ...).
class RecordingHaptics final : public Platform::IHaptics {
public:
    // Registers this object's address for its lifetime; the destructor clears it so that no
    // pointer to a dead recorder stays behind. Use one at a time, because the destructor clears
    // the device whichever recorder set it.
    RecordingHaptics() { Platform::Haptics::SetDevice(this); }
    ~RecordingHaptics() override { Platform::Haptics::SetDevice(nullptr); }
    void PlayPreset(int preset) override { played.push_back("preset " + std::to_string(preset)); }
    void PlayTransient(float i, float s) override { played.push_back("transient " + Text(i) + " " + Text(s)); }
    void PlayContinuous(float i, float s, float d) override {
        played.push_back("continuous " + Text(i) + " " + Text(s) + " " + Text(d));
    }
    void PlayPattern(const std::string& description) override { played.push_back("pattern " + description); }

    // Entries stay in call order and nothing here clears them, so a test that checks one step on
    // its own empties the list first.
    std::vector<std::string> played;

private:
    static std::string Text(float v) {
        auto s = std::to_string(v);
        // std::to_string writes six decimals: 0.250000 is cut to 0.25, while 4.000000 is cut to
        // "4." and loses its point on the next line.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

// A switch of another module in the settings row, held in a flag: `ForeignSwitchToggle::state`.
class ForeignSwitchToggle final : public Corvid::Sounds::SettingsToggle,
                                  public Platform::InjectedByMethod<ForeignSwitchToggle> {
public:
    inline static bool state = false;

    ForeignSwitchToggle() { inverted = false; }
    void Inject(Platform::SignalBus& bus) { signalBus = &bus; }
    Corvid::Sounds::SettingsType Type() const override { return Corvid::Sounds::SettingsType::ColourBlind; }

protected:
    bool InitialState() const override { return state; }
    void UpdateSettingsInternal(bool value) override { state = value; }
};

struct SoundAppOptions {
    std::shared_ptr<Corvid::Sounds::SoundSettings> settings = std::make_shared<Corvid::Sounds::SoundSettings>();
    std::optional<std::filesystem::path> dataPath;  // another app's folder: a restart
    Corvid::AppEnvironment environment;
    // Binds the GameSounds; the framework's own by default.
    std::function<void(Corvid::AppContainer&)> bindGameSounds = [](Corvid::AppContainer& c) {
        c.Bind<Corvid::Sounds::GameSounds>().AsSingle();
    };
};

class SoundApp {
public:
    // The initialisers say this->options because the parameter of the same name has already been
    // moved from.
    explicit SoundApp(SoundAppOptions options = {})
        : options(std::move(options)), test(Platform::Resources::DefaultRoot(), this->options.dataPath),
          components(Registry()), templates(components, Engine().GetResources()) {
        // A local copy lets the module's lambdas hold their own shared_ptr to the settings without
        // capturing this object.
        auto settings = this->options.settings;
        modules.Add<Corvid::Localization::LocalizationInstaller>();  // the settings row's labels
        modules.Add([settings] {
            return std::make_unique<Corvid::Sounds::SoundModule>(
                [settings](Corvid::AppContainer& c) { c.Bind<Corvid::Sounds::SoundSettings>().FromInstance(settings); });
        });
        modules.Add([install = this->options.bindGameSounds] {
            auto game = std::make_unique<FakeModule>();
            game->name = "Test.GameSounds";
            game->install = install;
            return game;
        });
        // The callback captures this and uses its modules and templates, so the SoundApp must stay
        // at one address while the scene can be loaded.
        Engine().Scenes().Register("Loader", [this](Platform::Scene& scene) {
            std::vector<std::unique_ptr<Platform::IInstaller>> installers;
            installers.push_back(std::make_unique<Platform::PlatformInstaller>(Engine(), templates));
            installers.push_back(std::make_unique<Corvid::AppContext>(modules, this->options.environment));
            context = &scene.CreateObject("SceneContext")
                           .AddComponent<Platform::SceneContext>(Engine().Scenes(), std::make_unique<Corvid::AppContainer>(),
                                                                 std::move(installers));
        });
        Engine().Scenes().LoadSceneAsync("Loader");
        // The callback sets context during this frame; before that, the accessors that go through
        // Container() have nothing to resolve from.
        Step();
    }

    Platform::Engine& Engine() { return test.Engine(); }
    const std::filesystem::path& DataPath() const { return test.DataPath(); }
    Platform::DiContainer& Container() { return context->Container(); }
    Platform::SignalBus& Bus() { return Container().Resolve<Platform::SignalBus>(); }
    Corvid::Sounds::ISounds& Sounds() { return Container().Resolve<Corvid::Sounds::ISounds>(); }
    Corvid::Sounds::IVibrations& Vibrations() { return Container().Resolve<Corvid::Sounds::IVibrations>(); }
    Corvid::Sounds::GameSounds& GameSounds() { return Container().Resolve<Corvid::Sounds::GameSounds>(); }
    Corvid::Sounds::SoundsView& View() { return Container().Resolve<Corvid::Sounds::SoundsView>(); }
    const Platform::TemplateBuilder& Templates() const { return templates; }
    void Step(int frames = 1) { test.Step(frames); }

    // The mixer parameter in dB; NaN when it was never set.
    float Mixer(const std::string& parameter) {
        float db = 0.0f;
        // NaN equals nothing, itself included, so an unset parameter fails any equality check and
        // has to be tested with std::isnan.
        return View().mixer->GetFloat(parameter, db) ? db : std::numeric_limits<float>::quiet_NaN();
    }
    // The one-shot sound objects alive under the view.
    std::vector<Corvid::Sounds::SoundObject*> SoundObjects() {
        std::vector<Corvid::Sounds::SoundObject*> alive;
        // The search may still return objects already marked as destroyed, so these are filtered
        // out before a test counts them.
        for (auto* sound : View().Owner().GetComponentsInChildren<Corvid::Sounds::SoundObject>(true))
            if (!sound->Owner().IsDestroyed()) alive.push_back(sound);
        return alive;
    }
    std::string Stored(const std::string& key) { return Engine().Prefs().GetString("local:" + key, "<none>"); }

private:
    static Platform::ComponentRegistry Registry() {
        Platform::ComponentRegistry registry;
        Testing::RegisterPresentationTypes(registry);
        Corvid::Sounds::RegisterSoundComponents(registry);
        // The shipped row also carries the game's colour-blind switch; here a plain flag stands for it.
        registry.Register<ForeignSwitchToggle>("ColourBlindSettingsToggle");
        return registry;
    }

    // Declaration order is construction order: test reads the data path from options, and
    // templates is built from components and the engine's resources. Destruction runs backwards,
    // so the engine ends after templates but before modules and options.
    SoundAppOptions options;
    Corvid::AutoInstalledModules modules;
    TestEngine test;
    Platform::ComponentRegistry components;
    Platform::TemplateBuilder templates;
    Platform::SceneContext* context = nullptr;
};

inline std::shared_ptr<Platform::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<Platform::AudioClip>(name, seconds);
}

}  // namespace Testing
