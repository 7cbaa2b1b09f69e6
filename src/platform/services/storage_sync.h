#pragma once
// When a write to the data folder is durable. A desktop file replaced by rename is durable as the
// call returns; the browser page's folder lives in memory and is durable only once its copy to the
// browser's storage has completed. The save worker reports a save "written" through this.

#include <functional>
#include <memory>

namespace Platform {

class IStorageSync {
public:
    virtual ~IStorageSync() = default;
    // `done(ok)` runs on the main thread once everything written to the data folder before this
    // call is durable (or, with ok false, could not be made so). It may run inside the call.
    virtual void Sync(std::function<void(bool ok)> done) = 0;
};

// The desktop's: the folder is the disk.
class ImmediateStorageSync final : public IStorageSync {
public:
    void Sync(std::function<void(bool ok)> done) override { done(true); }
};

// This build's own: immediate on the desktop, the copy to the browser's storage in the page.
std::shared_ptr<IStorageSync> MakeStorageSync();

}  // namespace Platform
