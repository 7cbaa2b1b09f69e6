#pragma once
// The engine: game objects and components, scenes and their manager, templates and the component
// registry, resources, application facts and events, frame time, the data-folder lock, and the Engine
// that owns them and runs the frame.

#include "platform/engine/application.h"
#include "platform/engine/data_folder_lock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/templates.h"
#include "platform/engine/time.h"
