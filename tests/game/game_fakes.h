#pragma once
// Stand-ins the game's tests share: no main camera, erased-sector copies made in code instead of
// from the template, a ball-colour queue that only lists its loaded colours, and the level view a
// test set up.

#include <optional>
#include <string>
#include <vector>

#include "game/accessibility/colour_symbols.h"
#include "game/erased/erased_sectors.h"
#include "game/completion/dead_end.h"
#include "game/hits/bullets_colors.h"
#include "game/level_view/level_view.h"
#include "game/weapon/bullets.h"  // the level view takes the ball spawner
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace GameFakes {

using namespace Orvane::Splotter;

// Colour-blind mode held in a flag, so a test turns the symbols on without a preference store.
class ModeSwitch final : public IColourBlindMode {
public:
    bool Enabled() const override { return on; }
    void Enabled(bool value) override { on = value; }
    bool on = false;
};

class NoMainCamera final : public IMainCameraSource {
public:
    const Platform::Camera* MainCamera() const override { return nullptr; }
};

// Copies like the shipped template (a mesh and a rigid body), counted; `detach` replaces the
// authored detaching values when a test needs known ones.
class CodeCopies final : public IFactory<ErasedSectorId, ErasedSector> {
public:
    explicit CodeCopies(Platform::DiContainer& container, std::optional<DetachSettings> detach = std::nullopt)
        : container(container), detach(detach) {}
    ErasedSector& Create(const ErasedSectorId&) override {
        auto& object = Platform::Engine::Current().Scenes().Persistent().CreateObject("Copy" + std::to_string(++made));
        object.SetActive(false);
        object.AddComponent<Platform::MeshRenderer>();
        object.AddComponent<Platform::Rigidbody>();
        auto& sector = object.AddComponent<ErasedSector>();
        if (detach) sector.detachSettings = *detach;
        sector.InjectFrom(container);
        return sector;
    }
    Platform::DiContainer& container;
    std::optional<DetachSettings> detach;
    int made = 0;
};

// The queue as its listeners see it: the loaded colours, nothing else.
class ListedColors final : public IBulletsColorProvider {
public:
    // The test plays the weapon's colour queue, so it raises the queue's events.
    using IBulletsColorProvider::activeColorsChanged;
    using IBulletsColorProvider::activeColorsSetup;
    using IBulletsColorProvider::colorsQueueEnded;
    std::vector<std::string> ActiveColors() const override { return active; }
    std::vector<std::string> WaitingColors() const override { return {}; }
    int WaitingCount() const override { return waiting; }
    void Setup() override {}
    std::vector<std::string> GetColors(int) override { return {}; }
    std::string GetNextColor() override { return ""; }
    void UseCurrentColor() override {}
    std::string GetActiveColor() const override { return "white"; }
    std::vector<std::string> active;
    int waiting = 0;
};

// A dead-end probe that says what it is told, and counts the questions.
class ScriptedDeadEnds final : public IDeadEndProbe {
public:
    std::optional<DeadEnd> Probe() override {
        ++probes;
        return next;
    }
    std::optional<DeadEnd> next;
    int probes = 0;
};

class FixedViews final : public ILevelViewProvider {
public:
    LevelView* Level() const override { return view; }
    void FindLevelView() override {}
    LevelView* view = nullptr;
};

}  // namespace GameFakes
