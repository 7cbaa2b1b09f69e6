#pragma once
// The debug tools: an in-game panel of tabs of tool templates, opened from a debug button and laid
// over everything, and the registry of debug options (debug_options/debug_options.h) it shows.
// Its name is not debug/debug.h: the standard library has a header of that path.
//
//   DebugButton click -> IDebugPanelFactory (loads "Debug Panel", places it under DebugPanelRoot)
//   -> DebugPanel: tabs from DebugTabSettings, tools from the folder "DebugPanel", each tool made
//   through the container on the DebugPage; the last tab used is kept under "DebugLastTabIndex".
// In the release build the option lists keep nothing and the button and overlays remove themselves.
//
// Other modules add their options in their start-up hooks and take the router with TryResolve, so a
// container without the panel gets no option instead of a stopped start-up.

#include "debug/debug_installers.h"
#include "debug/panel.h"
