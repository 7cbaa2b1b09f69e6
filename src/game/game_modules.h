#pragma once
// The game's modules as the program's module list sees them: a function per module that makes its
// installer, the game's sound settings for the framework's sound module, and the game's component
// types. The installers' classes stay in their own headers, so naming the modules pulls nothing of
// core or sound.

#include <functional>
#include <memory>

namespace Corvid {
class AppContainer;
class IModuleInstaller;
}  // namespace Corvid
namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Splotter {

// "Game.Splotter": the game's settings assets, pools and effects, cameras, and its flow rows.
std::unique_ptr<Corvid::IModuleInstaller> SplotterModule();

// The sound module's settings: the game's asset (SplotterSoundSettings), which adds the game's own
// clips, bound as the framework's SoundSettings too.
std::function<void(Corvid::AppContainer&)> SplotterSoundSettingsBinding();

// The game's component types for templates and scenes: effects, cameras, the frame-time counter.
void RegisterSplotterComponents(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Splotter

namespace Orvane::Game::Analytics {

// "Game.Analytics": the game's event routers and the frame-time signal.
std::unique_ptr<Corvid::IModuleInstaller> GameAnalyticsModule();

}  // namespace Orvane::Game::Analytics
