#pragma once
// The scene-based level parent: every level loads its area's own scene additively (a fresh one each
// time, also for the same area) after the previous area scene has been unloaded.

#include "level/loading/area.h"
#include "level/loading/level_parent.h"
#include "tools/tools.h"
#include "platform/async.h"
#include "platform/engine.h"

namespace Orvane::Levels {

class SceneLevelParent final : public ComponentProvided<SceneLevelParent, ILevelParent>, public ILevelParent {
public:
    void Inject(Platform::SceneManager& sceneManager) { scenes = &sceneManager; }

    Area* CurrentArea() const override { return area; }
    Platform::Task<> PreloadLevel(const Level& level) override;
    Platform::Task<> SetLevel(const Level& level) override;
    Platform::Task<> TryCleanUp() override;

protected:
    void Start() override;

private:
    Platform::SceneManager* scenes = nullptr;
    Area* area = nullptr;
    Platform::Scene* initialActiveScene = nullptr;  // the scene this parent lives in
    Platform::Scene* sceneInstance = nullptr;       // the loaded area scene
};

}  // namespace Orvane::Levels
