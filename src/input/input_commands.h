#pragma once
// Flow steps that shut the player's input off and let it in again.

#include "core/core.h"
#include "input/input_provider.h"

namespace Orvane::Input {

class DisableInputCommand final : public Corvid::Command {
public:
    explicit DisableInputCommand(IInputProvider& input) : input(input) {}

protected:
    Platform::Task<> Execute() override {
        input.Disable();
        return Platform::Task<>::Completed();
    }

private:
    IInputProvider& input;
};

class EnableInputCommand final : public Corvid::Command {
public:
    explicit EnableInputCommand(IInputProvider& input) : input(input) {}

protected:
    Platform::Task<> Execute() override {
        input.Enable();
        return Platform::Task<>::Completed();
    }

private:
    IInputProvider& input;
};

}  // namespace Orvane::Input
