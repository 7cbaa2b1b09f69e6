#pragma once
// The engine: game objects and components, scenes and their manager, templates and the component
// registry, resources, application facts and events, frame time, the data-folder lock, and the Engine
// that owns them and runs the frame.
//
// One frame: time, posted work, Start/Update, LateUpdate, scene loads, end-of-frame callbacks, then
// destruction of what was destroyed during it. A scene's components wake only after sceneBuilt, where
// its container injects them. Resources are read by path under resources/ only, at run time. The
// engine re-gathers its component list only when the scene manager's generation moved, so a steady
// headless frame allocates nothing (tests/perf holds it).

#include "platform/engine/application.h"
#include "platform/engine/data_folder_lock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/templates.h"
#include "platform/engine/time.h"
