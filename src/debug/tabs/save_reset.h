/*
 * Declares a tool whose buttons all end in Reset, which works on the preference store, the data
 * folder and the application given by Inject.
 */
#pragma once
// The save tab: deletes stored progress and preferences.

#include <vector>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace Corvid::DebugPanel {

// Deletes the stored preferences and/or "save.dat" with its backup, each optionally followed by quitting.
class ResetSavesDebugComponent final : public Platform::Component, public Platform::InjectedByMethod<ResetSavesDebugComponent> {
public:
    static constexpr const char* SaveFileName = "save.dat";
    Platform::Button* resetAllButton = nullptr;
    Platform::Button* resetAllAndQuitButton = nullptr;
    Platform::Button* resetPrefsButton = nullptr;
    Platform::Button* resetSaveButton = nullptr;
    Platform::Button* quitButton = nullptr;

    // Only addresses are kept, so all three objects must outlive this component.
    void Inject(Platform::PreferenceStore& store, const Platform::DataFolder& folder, Platform::Application& application) {
        this->store = &store;
        this->folder = &folder;
        this->application = &application;
    }

    // Any mix of flags may be passed, and with all three false nothing happens; quitting comes
    // after the deletions.
    void Reset(bool prefs, bool save, bool quit);

protected:
    void Start() override;
    // Handlers hold this, so the connections are dropped here.
    void OnDestroy() override { clicks.clear(); }

private:
    Platform::PreferenceStore* store = nullptr;
    const Platform::DataFolder* folder = nullptr;
    Platform::Application* application = nullptr;
    std::vector<Platform::Connection> clicks;
};

}  // namespace Corvid::DebugPanel
