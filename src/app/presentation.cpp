/*
 * Opens the window and sound device for a run, draws the engine's frames and turns window events
 * into pause, focus and input. A turn of the loop calls PumpEvents, Draw and FrameTimed in that
 * order: Draw leaves a flag saying whether it showed the game scene, and FrameTimed counts only
 * turns where it did. Parts holds all the shared state, and a null window there turns events,
 * drawing, quality and pictures off.
 */
#include "app/presentation.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>

#include "app/frame_dump.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl.h"
#include "tools/tools.h"

namespace Splotter {

struct Presentation::Parts {
    std::unique_ptr<Platform::GlRenderBackend> window;
    std::unique_ptr<Platform::SdlAudioDevice> audio;
    // Held by value, so there is a backend to render into even when no window was made.
    Platform::HeadlessRenderBackend headless;
    std::unique_ptr<Platform::FrameRenderer> renderer;
    // Not owned. Null until UseQuality is called with a window.
    Platform::QualitySettings* quality = nullptr;
    // Engaged only when slow frames may lower the level; a level chosen for the run leaves it
    // empty.
    std::optional<Platform::QualityFallback> fallback;
    std::chrono::steady_clock::time_point processStart;
    // Also read by Draw, which may skip splash frames only after one has been shown.
    bool firstFrameLogged = false;
    bool firstGameFrameLogged = false;
    std::chrono::steady_clock::time_point lastDrawn;
    bool resized = false;  // since the last drawing
    bool drewGame = false;  // the last drawing was of the game scene
    // The game frames since the quality level last changed: what a level settles at.
    Orvane::Tools::FrameTimeStats playedWork, playedTurns;
};

std::unique_ptr<Presentation> Presentation::Create(const AppOptions& options, std::chrono::steady_clock::time_point processStart) {
    auto parts = std::make_unique<Parts>();
    parts->processStart = processStart;
    if (!options.headless) {
        Platform::WindowOptions window;
        window.width = options.windowWidth, window.height = options.windowHeight;
        parts->window = Platform::GlRenderBackend::Create(window);
        if (!parts->window) Platform::Log::Error("Running without a window: nothing will be drawn");
        // Tried even when the window did not open. If this fails too, no device is set and the run
        // goes on.
        parts->audio = Platform::SdlAudioDevice::Open();
        if (parts->audio) Platform::Audio::SetDevice(parts->audio.get());
    }
    // The renderer gets a reference to a backend inside Parts or owned by it. Parts stays at one
    // heap address when its pointer moves into the Presentation, so the reference remains valid.
    Platform::IRenderBackend& backend = parts->window ? static_cast<Platform::IRenderBackend&>(*parts->window) : parts->headless;
    parts->renderer = std::make_unique<Platform::FrameRenderer>(backend);
    return std::unique_ptr<Presentation>(new Presentation(std::move(parts)));
}

Presentation::Presentation(std::unique_ptr<Parts> p) : parts(std::move(p)) {}

// The order matters: the device is unset before it is freed, so the audio code is not left with a
// dangling pointer, and the renderer goes before the window whose backend it refers to.
Presentation::~Presentation() {
    Platform::Audio::SetDevice(nullptr);
    parts->renderer.reset();
    parts->audio.reset();
    parts->window.reset();
}

bool Presentation::Windowed() const { return parts->window != nullptr; }

void Presentation::UseQuality(Platform::QualitySettings& settings, bool fallback) {
    if (!parts->window) return;
    // Kept by pointer and read again by PlayedWork, so the settings must still exist when that is
    // called.
    parts->quality = &settings;
    settings.Attach(parts->window.get());
    if (fallback) parts->fallback.emplace(settings);
}

void Presentation::FrameTimed(double workMs, double turnMs) {
    // Every turn goes to the fallback, splash turns included. When it reports a step down, both
    // statistics start afresh, so figures from two levels are not mixed.
    if (parts->fallback && parts->fallback->Frame(workMs, turnMs)) parts->playedWork = parts->playedTurns = Orvane::Tools::FrameTimeStats();
    if (!parts->drewGame) return;
    parts->playedWork.Add(workMs);
    parts->playedTurns.Add(turnMs);
}

std::string Presentation::PlayedWork() const {
    auto work = parts->playedWork.Summary(), turns = parts->playedTurns.Summary();
    // Both statistics are added to and reset together, so one frame count speaks for both.
    if (work.frames == 0) return {};
    return fmt::format("Game frames at quality {0}: work (events, step and drawing) median {1:.3f} ms, 99th percentile {2:.3f} ms; "
                       "real time median {3:.3f} ms, 99th percentile {4:.3f} ms over {5} frames\n",
                       parts->quality ? parts->quality->Current().name : "High", work.medianMs, work.p99Ms, turns.medianMs, turns.p99Ms,
                       work.frames);
}

bool Presentation::PumpEvents() {
    // True keeps a headless run going, since the caller quits on false.
    if (!parts->window) return true;
    return parts->window->PollEvents([this](const SDL_Event& e) {
        // The window going to the background is the application's pause and focus.
        if (e.type == SDL_WINDOWEVENT && Platform::Engine::HasCurrent()) {
            auto& app = Platform::Engine::Current().App();
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: app.SetFocused(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: app.SetFocused(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: app.SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED: app.SetPaused(false); break;
                default: break;
            }
        }
        // Makes the next Draw repaint the splash at once instead of waiting out its interval.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) parts->resized = true;
        // Left empty during a replay, and calling an empty std::function would throw.
        if (onEvent) onEvent(e);
    });
}

void Presentation::Draw(Platform::Engine& engine) {
    if (!parts->window) return;
    // Until the game scene is in, the screen shows the still splash: drawing it again each frame
    // only delays the first game frame (on a software driver a frame costs tens of milliseconds).
    // It is drawn again after a resize, and a few times a second should loading take long.
    auto now = std::chrono::steady_clock::now();
    // Cleared before the early return, so that a skipped turn is not counted as a game frame.
    parts->drewGame = false;
    // With the splash last drawn at 1000 ms, a turn at 1200 ms is skipped and one at 1250 ms
    // draws, so at most about four a second. Once the "Game" scene exists, even if it is not yet
    // active, every turn draws.
    if (parts->firstFrameLogged && !parts->resized && !engine.Scenes().GetSceneByName("Game") &&
        now - parts->lastDrawn < std::chrono::milliseconds(250))
        return;
    parts->lastDrawn = now;
    parts->resized = false;
    parts->renderer->Render();
    // Reads the clock anew at each call, so the logged time includes the rendering just done.
    auto sinceStart = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - parts->processStart).count();
    };
    if (!parts->firstFrameLogged) {
        parts->firstFrameLogged = true;
        Platform::Log::Info(fmt::format("First frame on screen after {0:.0f} ms", sinceStart()));
    }
    // May be null while scenes change, hence the checks below.
    auto* active = engine.Scenes().ActiveScene();
    parts->drewGame = active && active->Name() == "Game";
    if (!parts->firstGameFrameLogged && active && active->Name() == "Game") {
        parts->firstGameFrameLogged = true;
        Platform::Log::Info(fmt::format("First \"Game\" frame on screen after {0:.0f} ms", sinceStart()));
    }
}

bool Presentation::DumpFrame(const std::filesystem::path& path) {
    if (!parts->window) {
        Platform::Log::Error("No frame without a window: " + path.string() + " not written");
        return false;
    }
    // The frame of the last Render call; turns that Draw skipped leave it unchanged.
    const auto& frame = parts->renderer->LastFrame();
    auto pixels = Platform::Screen::Viewport().size;
    // Printed before the file is written, so the counts appear even if writing fails.
    std::printf("%s\n", DescribeFrame(frame, float(pixels.y)).c_str());
    return WriteFrameDump(frame, pixels, path);
}

bool Presentation::SaveScreenshot(const std::filesystem::path& path) {
    if (!parts->window) {
        Platform::Log::Error("No screenshot without a window: " + path.string() + " not written");
        return false;
    }
    return parts->window->SaveScreenshot(path);
}

}  // namespace Splotter
