#include "saves/save_scheduler.h"

#include "platform/log.h"

namespace Corvid::Saves {

void SaveScheduler::ScheduleSave() {
    if (frameSaveRequested) return;
    frameSaveRequested = true;
    endOfFrame.Add(lifetime.Guarded([this] {
        frameSaveRequested = false;
        PerformSave();
    }));
}

void SaveScheduler::PerformSave() {
    if (!keys.Usable()) return;
    if (saveContext.IsBlocked()) {
        std::string names;
        for (auto b : saveContext.SaveBlockers()) {
            if (!names.empty()) names += ',';
            names += ToString(b);
        }
        Platform::Log::Warning("Save was not performed - " + names);
        return;
    }
    try {
        saveWorker.Write(saver.CreateSave());
    } catch (const std::exception& e) {
        // A save that cannot be made is an error of this frame's save; the next request tries again.
        Platform::Log::Error(std::string("Save was not created: ") + e.what());
    }
}

}  // namespace Corvid::Saves
