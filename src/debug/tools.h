#pragma once
// The panel's tools: level chooser, level config viewer, level buttons, wallet editor, save reset,
// quality selector, haptics tester, build version label, and the frame-rate and device-information overlays.

#include <optional>
#include <string>
#include <vector>

#include "core/core.h"
#include "debug/view_parameters.h"
#include "level/levels.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "sound/sound.h"
#include "wallet/wallet.h"

namespace Corvid::DebugPanel {

// Level chooser. There is no text field on the canvas: the chosen level is stepped with the two
// buttons, and EndEdit is what a field would call with the typed text.
class ChooseLevelDebug final : public Platform::Component, public Platform::InjectedByMethod<ChooseLevelDebug> {
public:
    static constexpr const char* Key = "debug_level";
    Platform::Text* currentLabel = nullptr;  // "Lvl: <b>{0}</b>"
    Platform::Text* chosenLabel = nullptr;
    Platform::Button* lessButton = nullptr;
    Platform::Button* moreButton = nullptr;
    Platform::Button* moveButton = nullptr;

    void Inject(Orvane::Levels::ILevelProvider& levels, Platform::SignalBus& bus, Platform::PreferenceStore& store) {
        this->levels = &levels;
        this->bus = &bus;
        this->store = &store;
    }

    int ChosenLevel() const { return chosen; }
    // The chosen level becomes max(typed, 1), stored and shown; text that is no number changes nothing.
    void EndEdit(const std::string& text);
    void Move();

protected:
    void Start() override;
    void OnDestroy() override { clicks.clear(); }

private:
    void Choose(int level);
    Orvane::Levels::ILevelProvider* levels = nullptr;
    Platform::SignalBus* bus = nullptr;
    Platform::PreferenceStore* store = nullptr;
    int chosen = 2;
    std::vector<Platform::Connection> clicks;
};

// One line per public member of the current level's config, the value as indented JSON.
class LevelConfigDebug final : public Platform::Component, public Platform::InjectedByMethod<LevelConfigDebug> {
public:
    std::string lineTemplate = "Templates/Debug/ConfigLine";
    float lineHeight = 30.0f;

    void Inject(Orvane::Levels::ILevelProvider& levels, Platform::TemplateBuilder& templates) {
        this->levels = &levels;
        this->templates = &templates;
    }
    // The lines for one config: name + ": <b>" + JSON + "</b>".
    static std::vector<std::string> Lines(const Orvane::Levels::LevelConfig& config);

protected:
    void Start() override;

private:
    Orvane::Levels::ILevelProvider* levels = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
};

class LevelDebug final : public Platform::Component, public Platform::InjectedByMethod<LevelDebug> {
public:
    Platform::Button* completeButton = nullptr;
    Platform::Button* restartButton = nullptr;
    Platform::Button* failButton = nullptr;

    void Inject(Platform::SignalBus& bus) { this->bus = &bus; }

protected:
    void Start() override;
    void OnDestroy() override { clicks.clear(); }

private:
    Platform::SignalBus* bus = nullptr;
    std::vector<Platform::Connection> clicks;
};

// One line per registered currency; with none the tool removes itself (and the page its header).
class WalletDebug final : public Platform::Component, public Platform::InjectedByMethod<WalletDebug> {
public:
    static constexpr const char* KeyPrefix = "DebugCurrency";
    static constexpr int DefaultAmount = 5000;
    std::string lineTemplate = "Templates/Debug/WalletLine";
    float lineHeight = 70.0f;

    void Inject(Currencies::MoneyFactory& money, Wallet::IWallet& wallet, Platform::SignalBus& bus,
                Platform::PreferenceStore& store, Platform::TemplateBuilder& templates) {
        this->money = &money;
        this->wallet = &wallet;
        this->bus = &bus;
        this->store = &store;
        this->templates = &templates;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Line {
        const Currencies::ICurrencyType* currency = nullptr;
        int amount = DefaultAmount;
        Platform::Text* indicator = nullptr;
    };
    void Show(Line& line);

    Currencies::MoneyFactory* money = nullptr;
    Wallet::IWallet* wallet = nullptr;
    Platform::SignalBus* bus = nullptr;
    Platform::PreferenceStore* store = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
    std::vector<std::unique_ptr<Line>> lines;
    std::vector<Platform::Connection> clicks;
    Platform::Connection transactions;
};

// Deletes the stored preferences and/or "save.dat" with its backup, each optionally followed by quitting.
class ResetSavesDebugComponent final : public Platform::Component, public Platform::InjectedByMethod<ResetSavesDebugComponent> {
public:
    static constexpr const char* SaveFileName = "save.dat";
    Platform::Button* resetAllButton = nullptr;
    Platform::Button* resetAllAndQuitButton = nullptr;
    Platform::Button* resetPrefsButton = nullptr;
    Platform::Button* resetSaveButton = nullptr;
    Platform::Button* quitButton = nullptr;

    void Inject(Platform::PreferenceStore& store, const Platform::DataFolder& folder, Platform::Application& application) {
        this->store = &store;
        this->folder = &folder;
        this->application = &application;
    }

    void Reset(bool prefs, bool save, bool quit);

protected:
    void Start() override;
    void OnDestroy() override { clicks.clear(); }

private:
    Platform::PreferenceStore* store = nullptr;
    const Platform::DataFolder* folder = nullptr;
    Platform::Application* application = nullptr;
    std::vector<Platform::Connection> clicks;
};

// Haptics tester: a cycling choice of the presets in value order, from None, and a play button.
class HapticsDebug final : public Platform::Component, public Platform::InjectedByMethod<HapticsDebug> {
public:
    Platform::Text* selectedLabel = nullptr;
    Platform::Button* nextButton = nullptr;
    Platform::Button* playButton = nullptr;

    void Inject(Sounds::GameSounds& sounds) { this->sounds = &sounds; }
    Sounds::HapticType Selected() const { return selected; }
    void SelectNext();
    void Play();

protected:
    void Start() override;
    void OnDestroy() override { clicks.clear(); }

private:
    void Show();
    Sounds::GameSounds* sounds = nullptr;
    Sounds::HapticType selected = Sounds::HapticType::None;
    std::vector<Platform::Connection> clicks;
};

// Quality selector. There is no drop-down on the canvas: the next button steps through the engine's
// levels (starting at the one in use) and the apply button chooses the one shown.
class QualityDebug final : public Platform::Component, public Platform::InjectedByMethod<QualityDebug> {
public:
    Platform::Text* selectedLabel = nullptr;
    Platform::Button* nextButton = nullptr;
    Platform::Button* applyButton = nullptr;

    void Inject(Platform::QualitySettings& quality) { this->quality = &quality; }
    int Selected() const { return selected; }
    void SelectNext();
    void Apply();

protected:
    void Start() override;

private:
    void Show();

    Platform::QualitySettings* quality = nullptr;
    int selected = 0;
    std::vector<Platform::Connection> clicks;
};

class BuildVersionDebug final : public Platform::Component, public Platform::InjectedByMethod<BuildVersionDebug> {
public:
    Platform::Text* label = nullptr;
    void Inject(Platform::Application& application) { this->application = &application; }

protected:
    void Start() override;

private:
    Platform::Application* application = nullptr;
};

// Overlays in the game scene. In the release build they remove their objects on wake; otherwise the
// "Visible FPS panel" / "Visible device info panel" switches turn their `target` on and off.
class FpsPanel final : public Platform::Component, public Platform::IInjectable, public DebugViewParameter<bool> {
public:
    Platform::GameObject* target = nullptr;
    Platform::Text* label = nullptr;

    void InjectFrom(Platform::DiContainer& container) override;
    void ApplyValue(bool on) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    FpsPanelVisibilityController* controller = nullptr;
    const Platform::FrameTime* time = nullptr;
    bool isDevelopment = false;
    float elapsed = 0.0f;
    int frames = 0;
};

class DeviceInfoPanel final : public Platform::Component, public Platform::IInjectable, public DebugViewParameter<bool> {
public:
    Platform::GameObject* target = nullptr;
    Platform::Text* label = nullptr;

    void InjectFrom(Platform::DiContainer& container) override;
    void ApplyValue(bool on) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    DeviceInfoPanelVisibilityController* controller = nullptr;
    const Platform::Application* application = nullptr;
    const AppEnvironment* environment = nullptr;
    bool isDevelopment = false;
};

}  // namespace Corvid::DebugPanel
