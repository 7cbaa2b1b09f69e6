#pragma once
// Application-wide facts and events: version, data folder, frame-rate target, pause, focus and quit.

#include <filesystem>
#include <map>
#include <string>

#include "platform/util/event.h"

namespace Platform {

// The persistent data folder, as a value services are given (the save, the cache, the analytics file).
struct DataFolder {
    DataFolder(std::filesystem::path folder) : path(std::move(folder)) {}  // NOLINT: a folder is its path
    std::filesystem::path path;
};

// How the device reaches the internet, as a phone reports it.
enum class NetworkReachability : int { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    std::string version = SPLOTTER_VERSION;
    std::filesystem::path persistentDataPath;  // created on first use
    int targetFrameRate = 60;
    bool runInBackground = false;
    bool isFocused = true;
    bool isPaused = false;
    bool quitRequested = false;
    std::string systemLanguage = "English";
    // A desktop counts as on its local network; tests set what a phone would report.
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int androidApiLevel = 33;  // reported by the Android-system bridge stand-in
    // The device's system settings as the Android-system bridge stand-in reads them (a desktop has none).
    std::map<std::string, std::string> androidSystemSettings;

    Sink<bool> PauseChanged() { return pauseChanged; }  // true when the application goes to the background
    Sink<bool> FocusChanged() { return focusChanged; }
    Sink<> Quitting() { return quitting; }

    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Quit();  // raises quitting once, then asks the frame loop to stop

    // $XDG_DATA_HOME/splotter, else ~/.local/share/splotter.
    static std::filesystem::path DefaultDataPath();
private:
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    Event<> quitting;
};

}  // namespace Platform
