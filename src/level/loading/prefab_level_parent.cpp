/*
 * Keeps at most one current area under this parent and decides whether it can serve the next
 * level. SetLevel runs through Place, which either leaves the area alone or removes it and creates
 * another from a cached template. A change to the Started state marks the area as used, so the
 * next preparation replaces it.
 */
#include "level/loading/prefab_level_parent.h"

#include <stdexcept>

#include "level/configs/level_config.h"
#include "platform/di.h"

namespace Orvane::Levels {

Area& PrefabAreaFactory::Create(const AreaTemplate& areaTemplate, Platform::Transform& parent) {
    auto& root = areaTemplate.Instantiate(parent, container);
    auto* area = root.GetComponentInChildren<Area>(true);
    if (!area) throw std::invalid_argument("Area template " + root.Name() + " has no Area component");
    return *area;
}

void PrefabLevelParent::Inject(ILevelStateProvider& states, PrefabAreaFactory& factory, IAreaTemplateSource& templates) {
    levelStateProvider = &states;
    areaFactory = &factory;
    areaTemplates = &templates;
}

void PrefabLevelParent::Start() {
    if (levelStateProvider)
        stateChanges = levelStateProvider->OnStateChanged().Subscribe([this](LevelState, LevelState to) {
            if (to == LevelState::Started) isAreaInstanceUsed = true;
        });
    // Last: a preparation waiting for the parent goes on inside this call.
    ComponentProvided::Start();
}

Platform::Task<> PrefabLevelParent::PreloadLevel(const Level&) { co_return; }

Platform::Task<> PrefabLevelParent::SetLevel(const Level& level) {
    Place(level);
    co_return;
}

Platform::Task<> PrefabLevelParent::TryCleanUp() {
    CleanUp();
    co_return;
}

bool PrefabLevelParent::ShouldCreateArea(const Level& level) const {
    // The null test must stay first, as the next one reads the area. Preparing a level on A twice
    // keeps the instance; once it has started, the same call asks for a new one.
    return area == nullptr || level.Config->AreaId != area->AreaId || forceRecreateLevel || isAreaInstanceUsed;
}

void PrefabLevelParent::Place(const Level& level) {
    if (!level.Config) throw std::invalid_argument("Level " + std::to_string(level.LevelNumber) + " has no config");
    if (!ShouldCreateArea(level)) return;
    // The old area goes before the template is looked up, so a failed lookup leaves no area in
    // place and the next call tries again.
    CleanUp();
    auto areaTemplate = GetArea(level.Config->AreaId);
    if (!areaFactory) throw std::logic_error("PrefabLevelParent was not injected");
    area = &areaFactory->Create(*areaTemplate, GetTransform());
    isAreaInstanceUsed = false;
}

void PrefabLevelParent::CleanUp() {
    if (!area) return;
    // The engine removes it at the end of the frame; the finished area stays drawn until then.
    Platform::GameObject* root = &area->Owner();
    while (root->Parent() && root->Parent() != &Owner()) root = root->Parent();
    // The Area may sit below the template's top object, so the climb stops just under this parent;
    // destroying only the Area's owner would leave the rest behind.
    root->Destroy();
    // Cleared at once, so CurrentArea() reports none while the old object is still waiting to be
    // removed.
    area = nullptr;
}

std::shared_ptr<const AreaTemplate> PrefabLevelParent::GetArea(const std::string& areaId) {
    if (auto it = cache.find(areaId); it != cache.end()) return it->second;
    // Ids in the cache have already passed this check. A refused id gets the same error as a
    // missing template, and neither is cached.
    if (!IsAcceptableAreaId(areaId) || !areaTemplates) ThrowAreaNotFound(areaId);
    auto loaded = areaTemplates->Load(std::string(AreasDirectory) + "/" + areaId);
    if (!loaded) ThrowAreaNotFound(areaId);
    cache.emplace(areaId, loaded);
    return loaded;
}

}  // namespace Orvane::Levels
