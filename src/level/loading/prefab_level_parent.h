#pragma once
// The template-based level parent: instantiates "Areas/" + AreaId under itself and keeps an area
// that was prepared but never started, so preparing the same level twice costs nothing.

#include <map>
#include <memory>
#include <string>

#include "level/loading/area.h"
#include "level/loading/level_parent.h"
#include "level/state/level_state.h"
#include "tools/tools.h"
#include "platform/async.h"

namespace Orvane::Levels {

class PrefabAreaFactory {
public:
    explicit PrefabAreaFactory(Platform::DiContainer& container) : container(container) {}
    // Instantiates the template under `parent` through the container; the Area on its root (or below).
    Area& Create(const AreaTemplate& areaTemplate, Platform::Transform& parent);

private:
    Platform::DiContainer& container;
};

class PrefabLevelParent final : public ComponentProvided<PrefabLevelParent, ILevelParent>, public ILevelParent {
public:
    bool forceRecreateLevel = false;  // authored: a fresh area for every preparation

    void Inject(ILevelStateProvider& states, PrefabAreaFactory& factory, IAreaTemplateSource& templates);

    Area* CurrentArea() const override { return area; }
    Platform::Task<> PreloadLevel(const Level& level) override;
    Platform::Task<> SetLevel(const Level& level) override;
    Platform::Task<> TryCleanUp() override;

protected:
    void Start() override;

private:
    bool ShouldCreateArea(const Level& level) const;
    void Place(const Level& level);
    void CleanUp();
    std::shared_ptr<const AreaTemplate> GetArea(const std::string& areaId);

    ILevelStateProvider* levelStateProvider = nullptr;
    PrefabAreaFactory* areaFactory = nullptr;
    IAreaTemplateSource* areaTemplates = nullptr;
    std::map<std::string, std::shared_ptr<const AreaTemplate>> cache;  // for the life of the parent
    Area* area = nullptr;
    bool isAreaInstanceUsed = false;
    Platform::Connection stateChanges;
};

}  // namespace Orvane::Levels
