/*
 * Builds the world the window tests run in and records what the windows do there. The UiApp
 * constructor registers the test window classes under the names the templates use, binds the
 * services and points the global journal at its own. A test calls AddRoot, opens windows through
 * Builder() and compares journal.lines with the order it expects. Windows report through Note,
 * while ManualFader holds a fade open until Finish is called. The journal pointer is shared by the
 * whole program, so one UiApp should be alive at a time.
 */
#pragma once
// A headless engine over the test window templates (tests/data/ui/UI), a container with the window
// builder, and one local UI root in the persistent scene with a windows parent and a pop-up parent.
// The test windows write what happens to them into the fixture's journal.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "support/harness.h"
#include "ui/ui.h"
#include "ui/windows/ui_builder.h"

namespace UiTesting {

using namespace Corvid::Ui;

struct Journal {
    std::vector<std::string> lines;
};
// The journal of the fixture alive now; the windows have no container binding to reach it by.
inline Journal* currentJournal = nullptr;
// With no fixture alive the line is dropped. That covers teardown: ~UiApp clears the pointer
// before its members go, so a window that reports while the engine is being destroyed does not
// write to a dead journal.
inline void Note(std::string line) {
    if (currentJournal) currentJournal->lines.push_back(std::move(line));
}

// Records its events and hooks; the variants below change one operation each.
template <class Base = Window<>>
class JournaledWindow : public Base {
protected:
    // Subscribing here is early enough for the first show: the tests find "Opening" as the first
    // line after a window is created.
    void Awake() override {
        Base::Awake();
        connections.push_back(this->Opening().Subscribe([] { Note("Opening"); }));
        connections.push_back(this->Opened().Subscribe([] { Note("Opened"); }));
        connections.push_back(this->Closing().Subscribe([] { Note("Closing"); }));
        connections.push_back(this->Closed().Subscribe([] { Note("Closed"); }));
    }
    // Noted apart from the Opened event, so a test can tell that the event comes before the hook.
    void OnWindowOpened() override { Note("OnWindowOpened"); }
    void BeforeClosing() override { Note("BeforeClosing"); }

private:
    std::vector<Platform::Connection> connections;
};

class PlainWindow : public JournaledWindow<> {};
class InactiveWindow final : public JournaledWindow<> {};
class SlowWindow final : public JournaledWindow<> {};
// Replaces the journaling hook, so "OnWindowOpened" is missing from this window's lines. With a
// fader that finishes at once, Close runs while the call that shows the window is still on the
// stack.
class SelfClosingWindow final : public JournaledWindow<> {
    void OnWindowOpened() override { Close(); }
};
class BackedWindow final : public JournaledWindow<> {
    bool CloseOnBackgroundClick() const override { return true; }
};
class StayingBackedWindow final : public JournaledWindow<> {
    bool TransparentBack() const override { return true; }
};
class PopUpWindow final : public JournaledWindow<> {
    bool IsPopup() const override { return true; }
};
class StaticWindow final : public JournaledWindow<> {
    bool IsStatic() const override { return true; }
};

struct TestOptions final : IWindowOptions {
    std::string label = "default";
};
// Fits wherever an IWindowOptions is accepted but is not a TestOptions, which is the mismatch
// OptionsWindow has to reject.
struct OtherOptions final : IWindowOptions {};

class OptionsWindow final : public JournaledWindow<Window<TestOptions>> {
    // Reads Options without a null check, so the options must be stored before Prepare is called.
    void Prepare() override { Note("Prepare " + Options->label); }
};

// A fader that finishes only when the test says so.
class ManualFader final : public Faders::UiFader {
public:
    // Both directions queue into the same list, so a fade left unfinished is completed together
    // with the next one.
    void FadeIn(Callback onFinished) override { pending.push_back(std::move(onFinished)); }
    void FadeOut(Callback onFinished) override { pending.push_back(std::move(onFinished)); }
    // The list is moved out before the callbacks run, because a callback may start another fade
    // and push into pending. Looping over pending itself could then invalidate the iterators. A
    // fade started that way waits for the next Finish.
    void Finish() {
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& c : callbacks) c();
    }
    std::vector<Callback> pending;
};

class UiApp {
public:
    UiApp() : test(SPLOTTER_TEST_DATA_DIR "/ui"), templates(registry, test.Engine().GetResources()) {
        Testing::RegisterPresentationTypes(registry);
        RegisterUiComponents(registry);
        RegisterWindow<PlainWindow>(registry, "PlainWindow");
        RegisterWindow<InactiveWindow>(registry, "InactiveWindow");
        RegisterWindow<SlowWindow>(registry, "SlowWindow");
        RegisterWindow<SelfClosingWindow>(registry, "SelfClosingWindow");
        RegisterWindow<BackedWindow>(registry, "BackedWindow");
        RegisterWindow<StayingBackedWindow>(registry, "StayingBackedWindow");
        RegisterWindow<PopUpWindow>(registry, "PopUpWindow");
        RegisterWindow<StaticWindow>(registry, "StaticWindow");
        RegisterWindow<OptionsWindow>(registry, "OptionsWindow");
        registry.Register<ManualFader>("ManualFader");

        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::Resources>().FromInstance(test.Engine().GetResources());
        container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<Platform::MainCamera>().FromInstance(std::make_shared<Platform::MainCamera>());
        container.Bind<Platform::ScreenMetrics>().FromInstance(std::make_shared<Platform::ScreenMetrics>());
        // One shared builder: a window opened through one Builder() call is listed by
        // CurrentWindows() on the next.
        container.Bind<UiBuilder, IWindowsChecker, UiBuilder>().AsSingle();
        currentJournal = &journal;
    }
    ~UiApp() { currentJournal = nullptr; }

    // A root of `type` named `name`, injected as a scene's components are.
    UiRoot& AddRoot(UiRootType type = UiRootType::Local, const std::string& name = "Root") {
        // The parent paths are built from the name and must match the children below: "Root" gives
        // "Root/Windows" and "Root/PopUps". A second root needs its own name to keep its paths
        // distinct.
        auto& object = templates.Instantiate(nlohmann::json{
            {"name", name},
            {"components", {{{"type", "Canvas"}},
                            {{"type", "UiRoot"}, {"windowsParent", name + "/Windows"}, {"popUpsParent", name + "/PopUps"},
                             {"rootType", type}, {"back", "UI/Back"}}}},
            {"children", {{{"name", "Windows"}}, {{"name", "PopUps"}}}}}, test.Engine().Scenes().Persistent());
        // The template builder was made without the container, so the new object's dependencies
        // are filled in here.
        Platform::InjectGameObject(container, object);
        return *object.GetComponent<UiRoot>();
    }

    UiBuilder& Builder() { return container.Resolve<UiBuilder>(); }
    // The live children of a root's parent, in sibling order.
    static std::vector<Platform::GameObject*> Live(Platform::GameObject& parent) {
        // Destroyed children can still be listed by the parent, so they are filtered out. Inactive
        // ones stay in, which means a hidden window counts as live. The pointers are borrowed from
        // the parent.
        std::vector<Platform::GameObject*> out;
        for (auto& child : parent.Children())
            if (!child->IsDestroyed()) out.push_back(child.get());
        return out;
    }

    // Declaration order matters: templates is constructed from registry and the engine's
    // resources, so both must come before it. Destruction runs in reverse, and the engine outlives
    // the container and the builder.
    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Platform::DiContainer container;
    Journal journal;
};

}  // namespace UiTesting
