/*
 * Wires the input services into the container and describes the input components to the component
 * registry. InstallBindings() binds the provider, hot keys, joystick and settings, while
 * RegisterComponents() hands over to a free function that needs no installer instance.
 */
#include "input/input_installer.h"

#include "input/custom_input_settings.h"
#include "input/hot_key_debug.h"
#include "input/input_logger.h"
#include "input/input_provider.h"
#include "input/joystick.h"
#include "platform/engine.h"

namespace Orvane::Input {

std::shared_ptr<Corvid::IModuleInitializer> InputInstaller::ModuleInitializer() { return std::make_shared<Initializer>(); }

void InputInstaller::InstallBindings() {
    // The lifecycle interfaces (initialise, tick) come with the classes themselves.
    Container().Bind<IInputProvider, InputProvider>().AsSingle();
    Container().Bind<HotKey::IHotKeyDebug, HotKey::HotKeyDebug>().AsSingle();
    // One shared stick: the size and threshold that JoystickView writes into it at Start() also
    // apply to other users of the joystick.
    Container().Bind<Joystick>().AsSingle();
    Container().Bind<Settings::CustomInputSettings>().FromResourceSettings("Settings/Input");
}

void InputInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts&) const {
    RegisterInputComponents(registry);
}

void RegisterInputComponents(Platform::ComponentRegistry& registry) {
    registry.Register<InputLogger>("InputLogger")
        .Field("logTap", &InputLogger::logTap)
        .Field("logPointer", &InputLogger::logPointer)
        .Field("logPointerMove", &InputLogger::logPointerMove)
        .Field("logDrag", &InputLogger::logDrag)
        .Field("logDragMove", &InputLogger::logDragMove)
        .Field("logSwipe", &InputLogger::logSwipe);
    // The strings are the names under which fields are looked up, so a member can be renamed here
    // as long as its string stays the same. The referenced parts start as null or empty in the
    // view, which checks for that before using them.
    registry.Register<JoystickView>("JoystickView")
        .Field("size", &JoystickView::size)
        .Field("threshold", &JoystickView::threshold)
        .Field("isVisible", &JoystickView::isVisible)
        .Field("spanCoef", &JoystickView::spanCoef)
        .Ref("originMarker", &JoystickView::originMarker)
        .Ref("span", &JoystickView::span)
        .RefList("images", &JoystickView::images);
}

}  // namespace Orvane::Input
