#pragma once
// The registry of debug options, the face of debug_options/ to other folders: the three option
// kinds, their lists and the router that modules add their options through (option_lists.h).

#include "debug_options/option_lists.h"
