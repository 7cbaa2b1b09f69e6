#pragma once
// The browser page's side of the platform, in the WebAssembly build only: the frame loop driven by
// the browser's animation frames, and the data folder kept in the browser's persistent storage.

#include "platform/web/browser.h"
