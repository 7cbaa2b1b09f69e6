#pragma once
// The pause during play. The HUD's pause button pauses the level (ILevelPause) and, only if it
// paused, opens the pause window over it; the window shows the settings row (the sound switches and
// the rest of the list), the language switch, and two controls of its own:
//
//   resumeButton  -> Close(); the start of its close resumes the level where it stood
//   restartButton -> Restart(): resume, LevelRestarting (the level starts again, an attempt as a
//                    retry is one), then Close()
//
// The window's fader runs in real time: it opens while the game clock stands.

#include "level/pause/level_pause.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "ui/ui.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Levels {

class PauseWindow final : public Corvid::Ui::Window<>, public Platform::InjectedByMethod<PauseWindow> {
public:
    Platform::Button* resumeButton = nullptr;   // authored: its click closes the window
    Platform::Button* restartButton = nullptr;  // authored: its click is Restart()

    void Inject(ILevelPause& levelPause, Platform::SignalBus& signalBus) {
        pause = &levelPause;
        bus = &signalBus;
    }
    void Restart();

protected:
    void Awake() override;
    void BeforeClosing() override;  // resumes, so the exit animation and the level go on together

private:
    ILevelPause* pause = nullptr;
    Platform::SignalBus* bus = nullptr;
    bool isClosing = false;  // Restart() acts once
    Platform::Connection resumeClick;
    Platform::Connection restartClick;
};

// On the button of its own object: a click pauses the level and opens the pause window.
class PauseButton final : public Platform::Component, public Platform::InjectedByMethod<PauseButton> {
public:
    void Inject(ILevelPause& levelPause, Corvid::Ui::UiBuilder& uiBuilder) {
        pause = &levelPause;
        builder = &uiBuilder;
    }

protected:
    void Start() override;
    void OnDestroy() override { click.Disconnect(); }

private:
    void Open();

    ILevelPause* pause = nullptr;
    Corvid::Ui::UiBuilder* builder = nullptr;
    Platform::Connection click;
};

// "PauseWindow" and "PauseButton", for the templates to name.
void RegisterPauseWindow(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Levels
