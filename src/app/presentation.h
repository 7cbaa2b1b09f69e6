#pragma once
// What the player sees and hears: the window with its OpenGL backend and the sound device, or
// nothing at all in a headless run (no window, no GL, no audio, no cost).

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"

namespace Platform {
class Engine;
class QualitySettings;
}

namespace Splotter {

class Presentation {
public:
    // Headless when asked, or when the window cannot open (logged; the game still runs).
    static std::unique_ptr<Presentation> Create(const AppOptions& options, std::chrono::steady_clock::time_point processStart);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    bool Windowed() const;
    // Window events: the window's own, then `onEvent` for input. False once the window closes.
    bool PumpEvents();
    std::function<void(const SDL_Event&)> onEvent;
    // The window draws at `settings`' level from now on; with `fallback`, slow frames step it down.
    void UseQuality(Platform::QualitySettings& settings, bool fallback);
    // One turn of the loop: `workMs` of events, step and drawing in `turnMs` with the pacing wait.
    void FrameTimed(double workMs, double turnMs);
    // Draws the engine's current frame (nothing when headless).
    void Draw(Platform::Engine& engine);
    // False, with the reason logged, when no picture could be written.
    bool SaveScreenshot(const std::filesystem::path& path);
    // The last frame drawn, as data (see app/frame_dump.h), its counts printed; false when not written.
    bool DumpFrame(const std::filesystem::path& path);
    // The work (events, step and drawing) and real time of the frames that drew the game scene,
    // since the quality level last stepped down; empty when none did.
    std::string PlayedWork() const;

private:
    struct Parts;
    explicit Presentation(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts;
};

}  // namespace Splotter
