#pragma once
// The four screens of the level loop. They are thin: each either moves the loop on with one level
// signal, or only hosts authored content. The control that moves a window on is authored on its
// template ("UI/" + class name) and named by the window's Button field.
//
//   HomeWindow            closeButton   -> Close(); the start of its close fires LevelStarted
//   GameWindow            (hosts play-time content)
//   LevelCompletedWindow  nextButton    -> Next():    LevelCompleted, then Close()
//   LevelFailedWindow     restartButton -> Restart(): LevelFailed, then Close()
//
// Every one of them acts once: a second press, or a second close during the exit animation, does
// nothing, so one screen never moves the loop on twice.

#include "platform/canvas.h"
#include "platform/di.h"
#include "ui/ui.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Levels {

class HomeWindow final : public Corvid::Ui::Window<>, public Platform::InjectedByMethod<HomeWindow> {
public:
    Platform::Button* closeButton = nullptr;  // authored: its click closes the window

    void Inject(Platform::SignalBus& signalBus) { bus = &signalBus; }

protected:
    void Awake() override;
    // The level starts as the exit animation begins.
    void BeforeClosing() override;

private:
    Platform::SignalBus* bus = nullptr;
    bool isClosing = false;  // LevelStarted has been fired
    Platform::Connection click;
};

class GameWindow final : public Corvid::Ui::Window<> {};

class LevelCompletedWindow final : public Corvid::Ui::Window<>, public Platform::InjectedByMethod<LevelCompletedWindow> {
public:
    Platform::Button* nextButton = nullptr;  // authored: its click is Next()

    void Inject(Platform::SignalBus& signalBus) { bus = &signalBus; }
    void Next();

protected:
    void Awake() override;

private:
    Platform::SignalBus* bus = nullptr;
    bool isClosing = false;
    Platform::Connection click;
};

class LevelFailedWindow final : public Corvid::Ui::Window<>, public Platform::InjectedByMethod<LevelFailedWindow> {
public:
    Platform::Button* restartButton = nullptr;  // authored: its click is Restart()

    void Inject(Platform::SignalBus& signalBus) { bus = &signalBus; }
    void Restart();

protected:
    void Awake() override;

private:
    Platform::SignalBus* bus = nullptr;
    bool isClosing = false;
    Platform::Connection click;
};

// "HomeWindow", "GameWindow", "LevelCompletedWindow", "LevelFailedWindow", "ReviveWindow",
// "PauseWindow", "PauseButton" and "LevelLabel", for the window templates to name.
void RegisterLevelWindows(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Levels
