#include "game/core/pointer_input.h"

#include "engine/input/input.h"
#include "engine/render/camera_component.h"
#include "engine/ui/event_system.h"

PointerFrame PointerInput::Read() {
    PointerFrame p;
    p.touchCount = eng::Input::touchCount();
    p.down = eng::Input::GetMouseButtonDown(0);
    p.held = eng::Input::GetMouseButton(0);
    p.up = eng::Input::GetMouseButtonUp(0);
    p.position = eng::Input::mousePosition();
    return p;
}

// A press on a button or panel belongs to the UI, never to the stone behind it.
bool PointerInput::IsOverUI() { return eng::EventSystem::IsPointerOverGameObject(); }

std::optional<eng::Ray> PointerInput::MainCameraRay(eng::Vec2 pixel) {
    if (eng::Camera* cam = eng::Camera::Main()) return cam->ScreenPointToRay(pixel);
    return std::nullopt;
}
