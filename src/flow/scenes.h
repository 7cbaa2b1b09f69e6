#pragma once
// Scene names, and the signal that the game scene is in.

namespace Corvid::Flow {

struct Scenes {
    static constexpr const char* Loader = "Loader";
    static constexpr const char* Splash = "Splash";
    static constexpr const char* Menu = "Menu";
    static constexpr const char* Game = "Game";
    static constexpr const char* PhysicsSimulation = "PhysicsSimulation";
};

struct GameSceneLoaded {};

}  // namespace Corvid::Flow
