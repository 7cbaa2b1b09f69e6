/*
 * Builds objects from templates and injects their components before handing them out.
 * EffectsFactory finds the template path for an id, which throws if the settings list none, and
 * returns the effect component of the new object.
 */
#include "game/pools/game_objects_factory.h"

#include "platform/di.h"

namespace Orvane::Splotter {

Platform::GameObject& GameObjectsFactory::Create(const std::string& templatePath, Platform::Transform* parent) {
    // A given parent also decides the scene, so both live in the same one.
    auto& scene = parent ? *parent->Owner().OwnerScene() : scenes.Persistent();
    auto& made = templates.Instantiate(std::string_view(templatePath), scene, parent ? &parent->Owner() : nullptr);
    Platform::InjectGameObject(container, made);
    return made;
}

BaseEffect& EffectsFactory::Create(const EffectId& id) {
    const auto& path = settings.GetTemplate(id);
    auto& object = objects.Create(path);
    auto* effect = object.GetComponentInChildren<BaseEffect>(true);
    if (!effect) throw std::invalid_argument("Effect template " + path + " has no effect component");
    return *effect;
}

}  // namespace Orvane::Splotter
