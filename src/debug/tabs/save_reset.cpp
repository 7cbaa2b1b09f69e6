/*
 * Wires five buttons to one Reset, each with its own mix of deleting preferences, deleting the
 * save files and quitting.
 */
#include "debug/tabs/save_reset.h"

#include <filesystem>

#include "platform/log.h"

namespace Corvid::DebugPanel {

using Platform::Log;

void ResetSavesDebugComponent::Start() {
    auto on = [this](Platform::Button* button, bool prefs, bool save, bool quit) {
        // The flags are copied into the handler, as the parameters are gone by the time of a
        // click.
        if (button) clicks.push_back(button->OnClick().Subscribe([=, this] { Reset(prefs, save, quit); }));
    };
    on(resetAllButton, true, true, false);
    on(resetAllAndQuitButton, true, true, true);
    on(resetPrefsButton, true, false, false);
    on(resetSaveButton, false, true, false);
    on(quitButton, false, false, true);
}

void ResetSavesDebugComponent::Reset(bool prefs, bool save, bool quit) {
    if (prefs) store->DeleteAll();
    if (save) {
        // The backup goes too: a reset that left it would hand the old progress back.
        for (auto name : {std::string(SaveFileName), std::string(SaveFileName) + ".bak"}) {
            std::error_code error;
            // With the error code a failure is logged instead of thrown, and the loop still goes
            // on to the backup; a file that isn't there is no error.
            std::filesystem::remove(folder->path / name, error);
            if (error) Log::Error("Could not delete " + name + ": " + error.message());
        }
    }
    if (quit) application->Quit();
}

}  // namespace Corvid::DebugPanel
