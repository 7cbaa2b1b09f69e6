#pragma once
// Small shared pieces: the observer (an Event its owner raises, a Sink for subscribers), the lifetime
// token for deferred callbacks, reading outside input safely, class names for log texts, the member
// order of a JSON text, saturating sums.
//
// Outside input (the remote document, cache.dat, prefs.json, any file a user names): regular files
// only, opened non-blocking, never read past a cap; JSON depth-checked (256 levels) in one linear pass
// before any parser; messages quote a short prefix, never the value; temporaries are fresh and
// exclusive ("<name>.tmp.XXXXXX"). Event: subscription order, scoped connections, a handler removed
// during a raise is skipped and one added waits for the next raise.

#include "platform/util/data_file.h"
#include "platform/util/event.h"
#include "platform/util/json_member_order.h"
#include "platform/util/lifetime.h"
#include "platform/util/outside_input.h"
#include "platform/util/saturating.h"
#include "platform/util/type_name.h"
