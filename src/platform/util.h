#pragma once
// Small shared pieces: the observer list (Event), the lifetime token for deferred callbacks, reading outside input safely, class names for
// log texts, the member order of a JSON text, saturating sums.

#include "platform/util/data_file.h"
#include "platform/util/event.h"
#include "platform/util/json_member_order.h"
#include "platform/util/lifetime.h"
#include "platform/util/outside_input.h"
#include "platform/util/saturating.h"
#include "platform/util/type_name.h"
