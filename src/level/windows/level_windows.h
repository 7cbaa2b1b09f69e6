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

#include "level/windows/loop_windows.h"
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

struct LevelCompleted;
struct LevelFailed;

// A result screen: its authored control fires `Result` and closes the window, once.
template <class Result>
class ResultWindow : public Corvid::Ui::Window<>, public Platform::InjectedByMethod<ResultWindow<Result>> {
public:
    void Inject(Platform::SignalBus& signalBus) { bus = &signalBus; }

protected:
    void Awake() override;
    void Act();
    virtual Platform::Button* Control() const = 0;

private:
    Platform::SignalBus* bus = nullptr;
    bool isClosing = false;  // Result has been fired
    Platform::Connection click;
};

class LevelCompletedWindow final : public ResultWindow<LevelCompleted> {
public:
    Platform::Button* nextButton = nullptr;  // authored: its click is Next()

    void Next() { Act(); }

private:
    Platform::Button* Control() const override { return nextButton; }
};

class LevelFailedWindow final : public ResultWindow<LevelFailed> {
public:
    Platform::Button* restartButton = nullptr;  // authored: its click is Restart()

    void Restart() { Act(); }

private:
    Platform::Button* Control() const override { return restartButton; }
};

// "HomeWindow", "GameWindow", "LevelCompletedWindow", "LevelFailedWindow", "ReviveWindow",
// "PauseWindow", "PauseButton" and "LevelLabel", for the window templates to name.
void RegisterLevelWindows(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Levels
