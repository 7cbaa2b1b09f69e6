#pragma once
// The whole program booted in a test engine as a development or release build, stepped until the
// current level is in place, with helpers to open the debug panel the way a player taps it.

#include <gtest/gtest.h>

#include "app/modules.h"
#include "app/scenes.h"
#include "debug/button.h"
#include "debug/debug_panel.h"
#include "debug/option_panels.h"
#include "debug/overlays.h"
#include "debug/tabs/haptics_tester.h"
#include "debug/tabs/level_buttons.h"
#include "debug/tabs/level_chooser.h"
#include "debug/tabs/level_config_view.h"
#include "debug/tabs/quality_selector.h"
#include "debug/tabs/save_reset.h"
#include "debug/tabs/wallet_editor.h"
#include "support/program_boot.h"
#include "support/harness.h"
#include "tools/tools.h"

namespace DebugTests {

// A touch on the middle of any control (a toggle as well as a button), dispatched as the window
// backend does it.
inline void TapOn(Testing::TestEngine& test, const Platform::Selectable& control) {
    const Platform::Canvas* canvas = nullptr;
    for (auto* o = &control.Owner(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    auto point = canvas->CanvasToScreen(control.Owner().GetComponent<Platform::RectTransform>()->CanvasRect().Center());
    Platform::UiPointer::Down(point);
    test.Step();
    Platform::UiPointer::Up(point);
    test.Step();
}

struct DebugLaunch {
    explicit DebugLaunch(Corvid::BuildType build, std::optional<std::filesystem::path> data = std::nullopt)
        : test(Testing::LevelFixture::Shared(), data),
          boot(test, [&](Splotter::LoaderSetup& setup) { setup.environment = {build, Corvid::PlatformType::Android}; }) {
        placed = Testing::StepUntil(test, [this] { return Placed(); });
    }

    Platform::DiContainer* Container() { return boot.Container(); }
    bool Placed() {
        auto* c = Container();
        using Parents = Orvane::IProvider<Orvane::Levels::ILevelParent>;
        return c && c->Resolve<Parents>().HasInstance() && c->Resolve<Parents>().Instance().CurrentArea() != nullptr;
    }
    template <class T>
    std::vector<T*> Find() {
        std::vector<T*> found;
        test.Engine().Scenes().ForEachScene([&](Platform::Scene& scene) {
            for (auto* c : scene.FindComponents<T>()) found.push_back(c);
        });
        return found;
    }
    Corvid::DebugPanel::DebugPanel* Panel() {
        auto panels = Find<Corvid::DebugPanel::DebugPanel>();
        return panels.empty() ? nullptr : panels.front();
    }
    // Taps the debug button and lets the panel start.
    Corvid::DebugPanel::DebugPanel* OpenPanel() {
        auto buttons = Find<Corvid::DebugPanel::DebugButton>();
        if (buttons.empty() || !buttons.front()->button) return nullptr;
        Testing::Tap(test, *buttons.front()->button);
        test.Step(2);
        return Panel();
    }
    template <class Tool>
    Tool* FindTool() {
        auto tools = Find<Tool>();
        return tools.empty() ? nullptr : tools.front();
    }

    Platform::LogCapture log;
    Testing::TestEngine test;
    Testing::ProgramBoot boot;
    bool placed = false;
};

}  // namespace DebugTests
