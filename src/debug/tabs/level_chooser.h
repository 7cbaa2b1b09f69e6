#pragma once
// The level chooser tab: steps to a level number and moves the game there.

#include <string>
#include <vector>

#include "level/levels.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/prefs.h"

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

}  // namespace Corvid::DebugPanel
