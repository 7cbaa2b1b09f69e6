#include "platform/services/storage_sync.h"

// The page's service is in platform/web/ (browser_storage_sync.cpp).
#ifndef __EMSCRIPTEN__

namespace Platform {

std::shared_ptr<IStorageSync> MakeStorageSync() { return std::make_shared<ImmediateStorageSync>(); }

}  // namespace Platform

#endif  // __EMSCRIPTEN__
