#pragma once
// Asking for a save (SaveScheduler, save_scheduler.h, performs it at the end of the frame).

namespace Corvid::Saves {

class ISaveScheduler {
public:
    virtual ~ISaveScheduler() = default;
    virtual void ScheduleSave() = 0;
};

}  // namespace Corvid::Saves
