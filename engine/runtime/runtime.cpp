/*
 * Puts the engine's modules into one context in a fixed order, with desc choosing the input
 * source, the audio backend and whether a renderer is attached.
 */
#include "engine/runtime/runtime.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_render_bridge.h"
#include "engine/ui/ui_system.h"

namespace eng {

void InstallRuntime(Engine& engine, const RuntimeDesc& desc) {
    Engine* saved = Engine::CurrentOrNull();
    (void)saved;
    InstallInput(engine, InputDesc{.device = desc.deviceInput});
    InstallAudio(engine,
                 AudioDesc{.backend = desc.silentAudio ? AudioBackendKind::Silent : AudioBackendKind::Auto});
    // The lookup keeps a repeated call from adding a second physics world to the same engine.
    if (!engine.GetSubsystem<PhysicsWorld>()) engine.AddSubsystem<PhysicsWorld>();
    RegisterPhysicsTypes();
    InstallTweens(engine);
    RegisterAnimTypes();
    InstallRender(engine, desc.renderer);
    UiSystem& ui = InstallUi(engine);
    RegisterUiTypes();
    // A null renderer skips just the bridge; the UI system itself is installed either way.
    if (desc.renderer) InstallUiRendering(engine, *desc.renderer);
    // Headless runs lay the UI out for its events but never draw it.
    ui.SetDrawsEachFrame(desc.renderer != nullptr);
}

}  // namespace eng
