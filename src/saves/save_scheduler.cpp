#include "saves/save_scheduler.h"

#include "platform/log/log.h"

namespace Corvid::Saves {

void SaveScheduler::ScheduleSave() {
    if (frameSaveRequested) return;
    frameSaveRequested = true;
    engine.AtEndOfFrame(lifetime.Guarded([this] {
        frameSaveRequested = false;
        PerformSave();
    }));
}

void SaveScheduler::PerformSave() {
    if (!keys.Usable()) return;
    if (SaveContext.IsBlocked()) {
        std::string names;
        for (auto b : SaveContext.SaveBlockers()) {
            if (!names.empty()) names += ',';
            names += ToString(b);
        }
        Platform::Log::Warning("Save was not performed - " + names);
        return;
    }
    try {
        SaveWorker.Write(Saver.CreateSave());
    } catch (const std::exception& e) {
        // A save that cannot be made is an error of this frame's save; the next request tries again.
        Platform::Log::Error(std::string("Save was not created: ") + e.what());
    }
}

}  // namespace Corvid::Saves
