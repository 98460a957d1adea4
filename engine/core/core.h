#pragma once
// The engine core: objects, components, transforms, handles, scenes, frame loop, time, routines, tasks,
// random, log, settings store, resources, field lists and math helpers.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ray.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
