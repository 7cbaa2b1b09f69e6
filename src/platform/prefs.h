#pragma once
// The key-value preference store, typed values kept in it (LocalStoredValue) and atomic whole-file
// writes.

#include "platform/prefs/atomic_file.h"
#include "platform/prefs/local_stored_value.h"
#include "platform/prefs/prefs.h"
