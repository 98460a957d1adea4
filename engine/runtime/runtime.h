#pragma once
// One call that installs every engine module into an engine context, the same way for the game binary,
// the headless automation runs and the tests: physics, input, audio, tweens, UI and the render
// subsystem (with or without a GL renderer).
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace eng {

class Renderer;

struct RuntimeDesc {
    bool deviceInput = false;  ///< input from the window's events (else only scripted input)
    bool silentAudio = true;   ///< silent backend (headless, tests); false = the real device, silent fallback
    Renderer* renderer = nullptr;  ///< null: the render subsystem builds frames but draws nothing
};

/// Installs the modules (once each) and registers their component types for prefab files.
void InstallRuntime(Engine& engine, const RuntimeDesc& desc = {});

}  // namespace eng
