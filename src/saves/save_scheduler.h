#pragma once
// Save requests: any number in one frame give one save, performed at the end of that frame.

#include <memory>

#include "platform/engine.h"
#include "platform/util.h"
#include "saves/save_context.h"
#include "saves/save_packer.h"
#include "saves/save_requests.h"
#include "saves/save_worker.h"
#include "saves/saveables.h"

namespace Corvid::Saves {

class SaveScheduler final : public ISaveScheduler {
public:
    SaveScheduler(ISaveContext& context, ISaveWorker& worker, ISaver& saver, const SaveKeys& keys,
                  Platform::EndOfFrameQueue& endOfFrame)
        : saveContext(context), saveWorker(worker), saver(saver), keys(keys), endOfFrame(endOfFrame) {}

    void ScheduleSave() override;

private:
    // Without usable keys nothing is saved (the start-up read said so once). Blocked: the warning "Save was not performed - " + the blockers, and the request is dropped.
    void PerformSave();

    ISaveContext& saveContext;
    ISaveWorker& saveWorker;
    ISaver& saver;
    const SaveKeys& keys;
    Platform::EndOfFrameQueue& endOfFrame;
    bool frameSaveRequested = false;
    Platform::Lifetime lifetime;  // end-of-frame work outliving us does nothing
};

}  // namespace Corvid::Saves
