/*
 * Moves the level loop on from its home and result windows and tells those windows apart for
 * outside callers. Awake() subscribes each window's authored button; the press ends in Close(),
 * and one signal goes out on the injected bus. HomeWindow fires from BeforeClosing(), while
 * ResultWindow fires in Act() before it closes. The bus must therefore be injected before a window
 * can be pressed or closed.
 */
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
    return button->OnClick().Subscribe(std::move(action));
}

}  // namespace

void HomeWindow::Awake() {
    Window::Awake();
    click = OnClick(closeButton, [this] { Close(); });
}

void HomeWindow::BeforeClosing() {
    Window::BeforeClosing();
    // The guard sits here and not in the click handler, so a close that did not come from the
    // button also starts the level, once.
    if (isClosing) return;
    isClosing = true;
    bus->Fire(LevelStarted{});
}

template <class Result>
void ResultWindow<Result>::Awake() {
    Window::Awake();
    click = OnClick(Control(), [this] { Act(); });
}

template <class Result>
void ResultWindow<Result>::Act() {
    if (isClosing) return;
    // Set before the signal goes out, so a handler that calls back into Act() while it is being
    // fired returns at once.
    isClosing = true;
    bus->FireWithInterfaces(Result{});
    Close();
}

LoopWindow LoopWindowOf(const Corvid::Ui::Window<>& window) {
    if (dynamic_cast<const HomeWindow*>(&window)) return LoopWindow::Home;
    if (dynamic_cast<const GameWindow*>(&window)) return LoopWindow::Game;
    if (dynamic_cast<const LevelCompletedWindow*>(&window)) return LoopWindow::Completed;
    if (dynamic_cast<const LevelFailedWindow*>(&window)) return LoopWindow::Failed;
    return LoopWindow::Other;
}

Platform::Button* LoopButtonOf(const Corvid::Ui::Window<>& window) {
    if (auto* home = dynamic_cast<const HomeWindow*>(&window)) return home->closeButton;
    if (auto* completed = dynamic_cast<const LevelCompletedWindow*>(&window)) return completed->nextButton;
    if (auto* failed = dynamic_cast<const LevelFailedWindow*>(&window)) return failed->restartButton;
    return nullptr;
}

// The member templates are defined in this source file, so other files link against these two
// instantiations; a new Result type needs its own line here.
template class ResultWindow<LevelCompleted>;
template class ResultWindow<LevelFailed>;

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
