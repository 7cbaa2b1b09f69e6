#pragma once
// What this run's saves did on disk, for a report at its end (the program's summary): the save
// worker answers it, so the reader needs none of the worker's threads, packer or channels.

#include <cstdint>
#include <memory>

#include "platform/util.h"

namespace Corvid::Saves {

struct SaveModel;

class ISaveDiskReport {
public:
    // The model of the last write both channels confirmed (absent before one), and whether the newest
    // write finished so far failed.
    struct DiskState {
        std::shared_ptr<const SaveModel> lastConfirmed;
        bool lastWriteFailed = false;
    };

    virtual ~ISaveDiskReport() = default;
    // Raised on the main thread after each save written and made durable: its number and whether it
    // fully succeeded. A request replaced while it waited raises nothing.
    virtual Platform::Sink<std::uint64_t, bool> Written() = 0;
    // Blocks until the save in flight and the one waiting are written.
    virtual void WaitIdle() = 0;
    // Any thread; after WaitIdle() it describes the last request.
    virtual DiskState OnDisk() const = 0;
};

}  // namespace Corvid::Saves
