#pragma once
// The level loop's windows as the game's bot and hints see them (level_windows.h has the windows).

namespace Platform {
class Button;
}
namespace Corvid::Ui {
template <class TOptions>
class Window;
}

namespace Orvane::Levels {

enum class LoopWindow { Other, Home, Game, Completed, Failed };

LoopWindow LoopWindowOf(const Corvid::Ui::Window<void>& window);
// The authored control that moves the loop on: home's close, completed's next, failed's restart;
// none for any other window.
Platform::Button* LoopButtonOf(const Corvid::Ui::Window<void>& window);

}  // namespace Orvane::Levels
