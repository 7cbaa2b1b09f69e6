#include "platform/services/storage_sync.h"
#include "platform/web/browser.h"

namespace Platform {
namespace {

// Durable once the data folder's copy to IndexedDB that started after the request has completed.
class BrowserStorageSync final : public IStorageSync {
public:
    void Sync(std::function<void(bool ok)> done) override { Web::SyncPersistentFolder(std::move(done)); }
};

}  // namespace

std::shared_ptr<IStorageSync> MakeStorageSync() { return std::make_shared<BrowserStorageSync>(); }

}  // namespace Platform
