#pragma once
// New objects from templates, their components injected from the container: what the pools'
// factories use to fill a sub-pool.

#include <string>

#include "game/pools/effects.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

class GameObjectsFactory {
public:
    GameObjectsFactory(Platform::TemplateBuilder& templates, Platform::DiContainer& container, Platform::SceneManager& scenes)
        : templates(templates), container(container), scenes(scenes) {}
    // Under `parent`, or a root of the persistent scene (pooled objects outlive the game scene).
    Platform::GameObject& Create(const std::string& templatePath, Platform::Transform* parent = nullptr);

private:
    Platform::TemplateBuilder& templates;
    Platform::DiContainer& container;
    Platform::SceneManager& scenes;
};

class EffectsFactory final : public IFactory<EffectId, BaseEffect> {
public:
    EffectsFactory(GameObjectsFactory& objects, EffectsPoolsSettings& settings) : objects(objects), settings(settings) {}
    BaseEffect& Create(const EffectId& id) override;

private:
    GameObjectsFactory& objects;
    EffectsPoolsSettings& settings;
};

}  // namespace Orvane::Splotter
