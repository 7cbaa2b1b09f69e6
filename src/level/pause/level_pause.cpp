/*
 * Pause records the time scale, the counter's paused flag and the input's enabled flag before
 * changing each, and Resume works from those saved values.
 */
#include "level/pause/level_pause.h"

namespace Orvane::Levels {

bool LevelPause::Pause() {
    if (paused || states.CurrentState() != LevelState::Started) return false;
    paused = true;
    timeScale = time.timeScale;
    time.timeScale = 0.0f;
    auto& playTime = counters.GamePlayTimeCounter();
    counterPaused = playTime.IsPaused();
    playTime.Pause();
    inputEnabled = input.IsEnabled();
    input.Disable();
    return true;
}

void LevelPause::Resume() {
    if (!paused) return;
    paused = false;
    time.timeScale = timeScale;
    // A counter that was already paused when Pause ran stays paused.
    if (!counterPaused) counters.GamePlayTimeCounter().Resume();
    if (inputEnabled) input.Enable();
}

}  // namespace Orvane::Levels
