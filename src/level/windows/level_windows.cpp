#include "level/windows/level_windows.h"

#include "level/revive/revive_window.h"
#include "level/state/level_signals.h"
#include "level/windows/level_label.h"
#include "level/windows/pause_window.h"
#include "platform/engine.h"

namespace Orvane::Levels {

namespace {

// The window's own control, when its template names one.
Platform::Connection OnClick(Platform::Button* button, std::function<void()> action) {
    if (!button) return {};
    return button->onClick.Subscribe(std::move(action));
}

}  // namespace

void HomeWindow::Awake() {
    Window::Awake();
    click = OnClick(closeButton, [this] { Close(); });
}

void HomeWindow::BeforeClosing() {
    Window::BeforeClosing();
    if (isClosing) return;
    isClosing = true;
    bus->Fire(LevelStarted{});
}

void LevelCompletedWindow::Awake() {
    Window::Awake();
    click = OnClick(nextButton, [this] { Next(); });
}

void LevelCompletedWindow::Next() {
    if (isClosing) return;
    isClosing = true;
    bus->FireWithInterfaces(LevelCompleted{});
    Close();
}

void LevelFailedWindow::Awake() {
    Window::Awake();
    click = OnClick(restartButton, [this] { Restart(); });
}

void LevelFailedWindow::Restart() {
    if (isClosing) return;
    isClosing = true;
    bus->FireWithInterfaces(LevelFailed{});
    Close();
}

void RegisterLevelWindows(Platform::ComponentRegistry& registry) {
    using Corvid::Ui::RegisterWindow;
    RegisterWindow<HomeWindow>(registry, "HomeWindow").Ref("closeButton", &HomeWindow::closeButton);
    RegisterWindow<GameWindow>(registry, "GameWindow");
    RegisterWindow<LevelCompletedWindow>(registry, "LevelCompletedWindow").Ref("nextButton", &LevelCompletedWindow::nextButton);
    RegisterWindow<LevelFailedWindow>(registry, "LevelFailedWindow").Ref("restartButton", &LevelFailedWindow::restartButton);
    registry.Register<LevelLabel>("LevelLabel").Ref("label", &LevelLabel::label);
    RegisterReviveWindow(registry);
    RegisterPauseWindow(registry);
}

}  // namespace Orvane::Levels
