/*
 * Steps through the haptic presets and plays the chosen one; stepping only changes the selection
 * and its label, and nothing is played until Play.
 */
#include "debug/tabs/haptics_tester.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::DebugPanel {

using Platform::Log;

void HapticsDebug::Start() {
    Show();
    if (nextButton) clicks.push_back(nextButton->OnClick().Subscribe([this] { SelectNext(); }));
    if (playButton) clicks.push_back(playButton->OnClick().Subscribe([this] { Play(); }));
}

void HapticsDebug::SelectNext() {
    // The modulus is None's value plus one, so a step from None, where the tool starts, wraps to
    // value 0.
    selected = static_cast<Sounds::HapticType>((static_cast<int>(selected) + 1) % (static_cast<int>(Sounds::HapticType::None) + 1));
    Show();
}

void HapticsDebug::Show() {
    if (selectedLabel) selectedLabel->text = "Preset: <b>" + nlohmann::json(selected).get<std::string>() + "</b>";
}

void HapticsDebug::Play() {
    Log::Info(fmt::format("<color=green>Debug:</color> Invoking HapticType: {0}", nlohmann::json(selected).get<std::string>()));
    sounds->Haptic(selected);
}

}  // namespace Corvid::DebugPanel
