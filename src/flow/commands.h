#pragma once
// The game-flow commands: the splash's start and end, and switching scenes.

#include <string>

#include "core/core.h"
#include "flow/splash.h"
#include "platform/engine.h"

namespace Corvid::Flow {

class InitSplashCommand final : public Command {
public:
    explicit InitSplashCommand(ISplash& splash) : splash(splash) {}

protected:
    Task<> Execute() override;

private:
    ISplash& splash;
};

// Starts removing the splash (0.9 s) and completes at once.
class RemoveSplashCommand final : public Command {
public:
    static constexpr float RemoveDuration = 0.9f;
    explicit RemoveSplashCommand(ISplash& splash) : splash(splash) {}

protected:
    Task<> Execute() override;

private:
    ISplash& splash;
};

// Unloads every scene but "Loader" and "Splash", loads Scene() additively and makes it active as soon
// as it has loaded, before any of its objects starts (the one place the game scene becomes active).
// Holds the sequence until the load is seen done when BlockExecution() is true.
class SwitchSceneCommand : public Command {
public:
    SwitchSceneCommand(const Platform::AsyncClock& frames, Platform::SceneManager& scenes) : frames(frames), scenes(scenes) {}

protected:
    virtual std::string Scene() const = 0;
    virtual bool BlockExecution() const { return true; }
    Task<> Execute() final;

private:
    const Platform::AsyncClock& frames;
    Platform::SceneManager& scenes;
};

class SwitchToGameCommand final : public SwitchSceneCommand {
public:
    using SwitchSceneCommand::SwitchSceneCommand;

protected:
    std::string Scene() const override;
};

class StartGameSceneLoadingCommand final : public SwitchSceneCommand {
public:
    using SwitchSceneCommand::SwitchSceneCommand;

protected:
    std::string Scene() const override;
    bool BlockExecution() const override { return false; }
};

class UnloadGameSceneCommand final : public Command {
public:
    UnloadGameSceneCommand(const Platform::AsyncClock& frames, Platform::SceneManager& scenes) : frames(frames), scenes(scenes) {}

protected:
    Task<> Execute() override;

private:
    const Platform::AsyncClock& frames;
    Platform::SceneManager& scenes;
};

}  // namespace Corvid::Flow
