#pragma once
// Input: one frame's touches, mouse, axes and keys (InputState), the frame boundary that turns raw
// events into phases (InputQueue), desktop gesture emulation, and the scripted backend for tests and the
// automation driver; InputSystem plugs it into the engine and Input:: reads it for game code. The SDL
// backend is in sdl_input.h, included by the platform layer only.
#include "engine/input/finger_ids.h"
#include "engine/input/gesture_emulator.h"
#include "engine/input/input_event.h"
#include "engine/input/input_queue.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/input/input_system.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
