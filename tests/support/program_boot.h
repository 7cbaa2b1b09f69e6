#pragma once
// The whole program booted in a test engine, as main() does it: "Splash" hands over to "Loader",
// whose container holds every module of the shipped build (or the modules a test names), with the
// launch's options; and one launch of it over a data folder, stepped until the current level is in place.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "app/modules.h"
#include "app/scenes.h"
#include "configs/configs.h"
#include "flow/flow.h"
#include "level/levels.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "saves/saves.h"
#include "support/harness.h"
#include "support/level_fixture.h"
#include "tools/tools.h"
#include "ui/ui.h"

namespace Testing {

// The one booted-program fixture: every test that boots the program holds one.
class ProgramBoot {
public:
    // `configure` sets the launch's options (the command line's `--autoplay`, `--playtest`, ...) on a
    // setup over `modules`.
    ProgramBoot(TestEngine& test, const std::function<void(Splotter::LoaderSetup&)>& configure,
                Corvid::AutoInstalledModules modules = Splotter::ProgramModules())
        : test(test), modules(std::move(modules)), program(test.Engine(), Setup(configure)) {
        program.Start();
    }
    // `remoteConfig`: what `--remote-config` would name (empty: none); `modules`: the program's, or
    // more; `startLevel`: what `--level` would say.
    explicit ProgramBoot(TestEngine& test, std::string remoteConfig = "",
                         Corvid::AutoInstalledModules modules = Splotter::ProgramModules(), std::optional<int> startLevel = {})
        : ProgramBoot(
              test,
              [&](Splotter::LoaderSetup& setup) {
                  setup.remoteConfig = remoteConfig;
                  setup.startLevel = startLevel;
              },
              std::move(modules)) {}

    // The start-up container, once "Loader" is in; null before.
    Platform::DiContainer* Container() {
        auto* loader = test.Engine().Scenes().GetSceneByName(Corvid::Flow::Scenes::Loader);
        if (!loader) return nullptr;
        auto contexts = loader->FindComponents<Platform::SceneContext>();
        return contexts.empty() ? nullptr : &contexts.front()->Container();
    }

private:
    Splotter::LoaderSetup Setup(const std::function<void(Splotter::LoaderSetup&)>& configure) {
        Splotter::LoaderSetup setup{modules};
        if (configure) configure(setup);
        return setup;
    }

    TestEngine& test;
    Corvid::AutoInstalledModules modules;  // the setup refers to them for the whole run
    Splotter::ProgramAssembly program;
};

// Notes the signals a test names in firing order, from the bus's own record: a signal fired from
// inside another's subscribers comes after it, whatever order anything subscribed in.
class SignalJournal {
public:
    explicit SignalJournal(Platform::SignalBus& bus)
        : connection(bus.Fired().Subscribe([this](std::type_index fired) {
              if (auto it = notes.find(fired); it != notes.end()) it->second();
          })) {}

    template <class S>
    void On(std::function<void()> note) { notes[typeid(S)] = std::move(note); }

private:
    std::unordered_map<std::type_index, std::function<void()>> notes;
    Platform::Connection connection;  // last: it goes before the notes it calls
};

// Steps frames of `delta` seconds until `done` holds, at most `maxFrames`.
template <class Done>
bool StepUntil(TestEngine& test, Done done, float delta = TestEngine::FixedStep, int maxFrames = 3000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        test.Engine().Step(delta);
    }
    return done();
}

// One launch of the program over a data folder, stepped until the current level is in place. It plays
// the fixture levels (LevelFixture), not the shipped ones: what these tests expect of level 5
// or of the first level that erases must not move when the shipped levels are authored.
struct Launch {
    Launch(const std::filesystem::path& data, std::string remoteConfig = "", float frameSeconds = TestEngine::FixedStep,
           std::optional<int> startLevel = {}, const std::filesystem::path& resources = LevelFixture::Shared())
        : test(resources, data), boot(test, std::move(remoteConfig), Splotter::ProgramModules(), startLevel) {
        placed = StepUntil(test, [this] { return Prepared(); }, frameSeconds);
    }

    Platform::DiContainer& Container() { return *boot.Container(); }
    Orvane::Levels::ILevelProvider& Levels() { return Container().Resolve<Orvane::Levels::ILevelProvider>(); }
    bool Prepared() {
        auto* c = boot.Container();
        using Parents = Orvane::IProvider<Orvane::Levels::ILevelParent>;
        if (!c || !c->Resolve<Parents>().HasInstance()) return false;
        return c->Resolve<Parents>().Instance().CurrentArea() != nullptr;
    }
    // Asks for a save (any component's change writes every record) and waits until it is on disk.
    void Save() {
        auto& worker = Container().Resolve<Corvid::Saves::ISaveDiskReport>();
        int written = 0;
        auto counted = worker.Written().Subscribe([&](std::uint64_t, bool ok) { written += ok ? 1 : 0; });
        Container().Resolve<Corvid::Saves::ISaveScheduler>().ScheduleSave();
        EXPECT_TRUE(StepUntil(test, [&] {
            worker.WaitIdle();
            return written > 0;
        }));
    }

    Platform::LogCapture log;
    TestEngine test;
    ProgramBoot boot;
    bool placed = false;
};

// The object called `name` in the tree under `root` (itself included), or none.
inline Platform::GameObject* Descendant(Platform::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (auto& child : root.Children())
        if (auto* found = Descendant(*child, name)) return found;
    return nullptr;
}

// The first current window of class T, or none.
template <class T>
T* CurrentWindow(Platform::DiContainer& container) {
    for (auto* window : container.Resolve<Corvid::Ui::UiBuilder>().CurrentWindows())
        if (auto* found = dynamic_cast<T*>(window)) return found;
    return nullptr;
}

// A touch on the middle of `button` (or any control) over two frames, dispatched as the window backend does it: the
// canvas first, the game's input only when no UI element takes it.
inline void Tap(TestEngine& test, const Platform::Selectable& button) {
    const Platform::Canvas* canvas = nullptr;
    for (auto* o = &button.Owner(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    auto point = canvas->CanvasToScreen(button.Owner().GetComponent<Platform::RectTransform>()->CanvasRect().Center());
    if (!Platform::UiPointer::Down(point)) Platform::InputSystem::Current().QueuePointerDown(Platform::PointerDevice::Touchscreen, point);
    test.Step();
    if (!Platform::UiPointer::Up(point)) Platform::InputSystem::Current().QueuePointerUp(Platform::PointerDevice::Touchscreen, point);
    test.Step();
}

}  // namespace Testing
