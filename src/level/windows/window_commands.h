#pragma once
// Flow steps that open and close the level loop's windows by class, and hold a sequence for the
// pause between a level's end and its result window.

#include <algorithm>

#include "core/core.h"
#include "level/configs/level_configs.h"
#include "ui/ui.h"

namespace Orvane::Levels {

// Opens a T on the local root unless one is current; does not wait for its entrance.
template <class T>
class WindowCreationWrapper final : public Corvid::Command {
public:
    explicit WindowCreationWrapper(Corvid::Ui::UiBuilder& builder) : builder(builder) {}

protected:
    Platform::Task<> Execute() override {
        auto windows = builder.CurrentWindows();
        if (std::none_of(windows.begin(), windows.end(), [](auto* window) { return dynamic_cast<T*>(window) != nullptr; }))
            builder.CreateWindow<T>(Corvid::Ui::UiRootType::Local);
        return Platform::Task<>::Completed();
    }

private:
    Corvid::Ui::UiBuilder& builder;
};

// Closes the first current T, if there is one; does not wait for its exit.
template <class T>
class CloseWindowCommand final : public Corvid::Command {
public:
    explicit CloseWindowCommand(Corvid::Ui::UiBuilder& builder) : builder(builder) {}

protected:
    Platform::Task<> Execute() override {
        for (auto* window : builder.CurrentWindows())
            if (auto* found = dynamic_cast<T*>(window)) {
                found->Close();
                break;
            }
        return Platform::Task<>::Completed();
    }

private:
    Corvid::Ui::UiBuilder& builder;
};

// Holds its sequence for Seconds() of game time (scaled: a paused game holds it longer).
class WaitAfterLevelEndingCommand : public Corvid::Command {
public:
    WaitAfterLevelEndingCommand(const Platform::AsyncClock& frames, LevelBasedConfigs& configs)
        : frames(frames), configs(configs) {}

protected:
    virtual float Seconds() const = 0;
    const LevelSettings& Settings() const { return configs.LevelSettings; }
    Platform::Task<> Execute() final;

private:
    const Platform::AsyncClock& frames;
    LevelBasedConfigs& configs;
};

class WaitAfterLevelCompletingCommand final : public WaitAfterLevelEndingCommand {
public:
    using WaitAfterLevelEndingCommand::WaitAfterLevelEndingCommand;

protected:
    float Seconds() const override { return Settings().LevelCompleteDelay; }
};

class WaitAfterLevelFailingCommand final : public WaitAfterLevelEndingCommand {
public:
    using WaitAfterLevelEndingCommand::WaitAfterLevelEndingCommand;

protected:
    float Seconds() const override { return Settings().LevelFailDelay; }
};

}  // namespace Orvane::Levels
