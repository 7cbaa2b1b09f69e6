#include "level/windows/pause_window.h"

#include "level/state/level_signals.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Orvane::Levels {

void PauseWindow::Awake() {
    Window::Awake();
    if (resumeButton) resumeClick = resumeButton->OnClick().Subscribe([this] { Close(); });
    if (restartButton) restartClick = restartButton->OnClick().Subscribe([this] { Restart(); });
}

void PauseWindow::BeforeClosing() {
    Window::BeforeClosing();
    if (pause) pause->Resume();
}

void PauseWindow::Restart() {
    if (isClosing) return;
    isClosing = true;
    // The clock and the input come back first, so the level's end finds them as in play and leaves
    // the input off.
    pause->Resume();
    bus->FireWithInterfaces(LevelRestarting{});
    Close();
}

void PauseButton::Start() {
    if (auto* button = Owner().GetComponent<Platform::Button>()) click = button->OnClick().Subscribe([this] { Open(); });
}

void PauseButton::Open() {
    if (!pause || !builder || !pause->Pause()) return;
    try {
        builder->CreateWindow<PauseWindow>();
    } catch (const std::exception& e) {
        // No window to resume from: the level must not stay paused behind nothing.
        pause->Resume();
        Platform::Log::Error(std::string("The pause window did not open: ") + e.what());
    }
}

void RegisterPauseWindow(Platform::ComponentRegistry& registry) {
    Corvid::Ui::RegisterWindow<PauseWindow>(registry, "PauseWindow")
        .Ref("resumeButton", &PauseWindow::resumeButton)
        .Ref("restartButton", &PauseWindow::restartButton);
    registry.Register<PauseButton>("PauseButton");
}

}  // namespace Orvane::Levels
