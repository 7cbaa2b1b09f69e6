#include "app/scenes.h"

#include "core/core.h"
#include "core/flow/flow.h"
#include "game/splotter_installer.h"
#include "input/input.h"
#include "level/loading/area_templates.h"
#include "platform/di/scene_context.h"
#include "platform/render/component_types.h"
#include "tools/tools.h"

namespace Splotter {

Platform::ComponentRegistry ProgramComponents(std::function<InstallerList()> loaderInstallers) {
    Platform::ComponentRegistry registry;
    for (auto& type : Platform::PresentationComponentTypes()) registry.RegisterAdder(std::string(type.name), type.add);

    registry.Register<Platform::SceneContext>("SceneContext", [loaderInstallers](const nlohmann::json&) {
        return std::make_unique<Platform::SceneContext>(std::make_unique<Corvid::AppContainer>(), loaderInstallers());
    });
    registry.Register<Corvid::AppRoot>("AppRoot");

    Orvane::Tools::RegisterToolsComponents(registry, []() -> Platform::Engine& { return Platform::Engine::Current(); });
    Corvid::Flow::RegisterFlowComponents(registry);
    Orvane::Levels::RegisterLevelComponents(registry);
    Orvane::Splotter::RegisterSplotterComponents(registry);

    using Orvane::Input::InputLogger;
    using Orvane::Input::JoystickView;
    registry.Register<InputLogger>("InputLogger")
        .Field("logTap", &InputLogger::logTap)
        .Field("logPointer", &InputLogger::logPointer)
        .Field("logPointerMove", &InputLogger::logPointerMove)
        .Field("logDrag", &InputLogger::logDrag)
        .Field("logDragMove", &InputLogger::logDragMove)
        .Field("logSwipe", &InputLogger::logSwipe);
    registry.Register<JoystickView>("JoystickView")
        .Field("size", &JoystickView::size)
        .Field("threshold", &JoystickView::threshold)
        .Field("isVisible", &JoystickView::isVisible)
        .Field("spanCoef", &JoystickView::spanCoef)
        .Ref("originMarker", &JoystickView::originMarker)
        .Ref("span", &JoystickView::span)
        .RefList("images", &JoystickView::images);
    return registry;
}

void RegisterProgramScenes(Platform::Engine& engine, const Platform::TemplateBuilder& templates) {
    using Corvid::Flow::Scenes;
    for (const char* name : {Scenes::Splash, Scenes::Loader, Scenes::Game}) templates.RegisterScene(engine.Scenes(), name);
}

}  // namespace Splotter
