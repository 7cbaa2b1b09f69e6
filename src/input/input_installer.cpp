#include "input/input_installer.h"

#include "input/input.h"

namespace Orvane::Input {

std::shared_ptr<Corvid::IModuleInitializer> InputInstaller::ModuleInitializer() { return std::make_shared<Initializer>(); }

void InputInstaller::InstallBindings() {
    // The lifecycle interfaces (initialise, tick) come with the classes themselves.
    Container().Bind<IInputProvider, InputProvider>().AsSingle();
    Container().Bind<HotKey::IHotKeyDebug, HotKey::HotKeyDebug>().AsSingle();
    Container().Bind<Joystick>().AsSingle();
    Container().Bind<Settings::CustomInputSettings>().FromResourceSettings("Settings/Input");
}

}  // namespace Orvane::Input
