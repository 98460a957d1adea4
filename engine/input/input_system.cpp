/*
 * Brings the input sources together in one queue and serves the resulting state to game code. In
 * OnBeginFrame the device backend and the script push their events into queue_, and the queue's
 * own BeginFrame then marks the frame boundary. The Input functions look the subsystem up through
 * the current engine on each call, so they follow whichever engine is current and give idle values
 * when there is none.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/device_input.h"

namespace eng {

InputSystem::InputSystem(const InputDesc& desc) {
    order = 10;
    // Without desc.device, device_ stays null, and events come only from a script or from code
    // that pushes into queue().
    if (desc.device)
        device_ = CreateDeviceInput(queue_, DeviceInputDesc{desc.emulateGestures, desc.gestures});
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSubsystem<InputSystem>() : nullptr;
}

InputSystem& InstallInput(Engine& engine, const InputDesc& desc) {
    // An existing subsystem wins and desc is then ignored: a second call with device set does not
    // add a backend to it.
    if (auto* s = engine.GetSubsystem<InputSystem>()) return *s;
    return engine.AddSubsystem<InputSystem>(desc);
}

void InputSystem::SetScript(std::vector<ScriptEvent> events) {
    script_ = std::make_unique<ScriptedInput>(std::move(events));
}

InputScriptResult InputSystem::LoadScript(const std::string& path) {
    InputScriptResult r = LoadInputScript(path);
    if (!r.ok()) {
        Log::Error(r.Describe() + " (" + path + ")");
        return r;
    }
    Log::Info("input: playing " + std::to_string(r.events.size()) + " scripted events from " + path);
    // Copies the events instead of moving them, because r is also returned and its caller may read
    // them.
    SetScript(r.events);
    return r;
}

void InputSystem::OnBeginFrame() {
    if (device_) device_->BeforeFrame();
    if (script_) {
        // Called before the clock steps: unscaledTime is when this frame begins.
        Engine* e = Engine::CurrentOrNull();
        script_->Feed(e ? e->clock().unscaledTime : 0.0, queue_);
    }
    // Must come last: events pushed after this call would miss the boundary of the frame that is
    // beginning.
    queue_.BeginFrame();
}

namespace Input {
namespace {
// Without an input subsystem everything reads as idle; names are not checked then.
const InputState* Current() {
    const InputSystem* s = InputSystem::Find();
    return s ? &s->state() : nullptr;
}
}  // namespace

int touchCount() { return Current() ? Current()->touchCount() : 0; }
const Touch& GetTouch(int index) {
    // Static because the function returns a reference, which has to outlive the call.
    static const Touch kNone{};
    if (const InputState* s = Current()) return s->GetTouch(index);
    Log::Warning("input: GetTouch(" + std::to_string(index) + ") without an input subsystem");
    return kNone;
}
bool GetMouseButton(int b) { return Current() && Current()->GetMouseButton(b); }
bool GetMouseButtonDown(int b) { return Current() && Current()->GetMouseButtonDown(b); }
bool GetMouseButtonUp(int b) { return Current() && Current()->GetMouseButtonUp(b); }
glm::vec2 mousePosition() { return Current() ? Current()->mousePosition() : glm::vec2(0.f); }
float GetAxis(std::string_view name) { return Current() ? Current()->GetAxis(name) : 0.f; }
bool GetKey(std::string_view name) { return Current() && Current()->GetKey(name); }
bool GetKeyDown(std::string_view name) { return Current() && Current()->GetKeyDown(name); }
bool GetKeyUp(std::string_view name) { return Current() && Current()->GetKeyUp(name); }
bool GetKey(Key key) { return Current() && Current()->GetKey(key); }
bool GetKeyDown(Key key) { return Current() && Current()->GetKeyDown(key); }
bool GetKeyUp(Key key) { return Current() && Current()->GetKeyUp(key); }
bool anyKey() { return Current() && Current()->anyKey(); }
bool anyKeyDown() { return Current() && Current()->anyKeyDown(); }
}  // namespace Input

}  // namespace eng
