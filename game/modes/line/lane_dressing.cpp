/*
 * Both components run in LateUpdate and read world positions anew, so they follow whatever moved
 * the lane or the camera earlier in the frame.
 */
#include "game/modes/line/lane_dressing.h"

#include "engine/render/light.h"
#include "engine/render/render_system.h"

namespace Line {

void LaneMarks::LateUpdate() {
    const eng::GameObject* l = lane.Get();
    if (!l) return;
    const float end = l->transform().position().z + l->transform().lossyScale().z;
    for (int i = 0; i < transform().childCount(); ++i) {
        eng::GameObject& mark = transform().GetChild(i)->gameObject();
        // With the lane's back end at z 0 and a z scale of 10 the limit is 9.6, so the mark at 10
        // waits.
        const bool on = mark.transform().position().z < end - 0.4f;
        if (mark.activeSelf() != on) mark.SetActive(on);
    }
}

void LaneLamp::LateUpdate() {
    const eng::Vec3 p = transform().position();
    const eng::Vec2 focus{p.x * 0.5f, p.z + focusAhead};
    if (eng::Light* key = keyLight.Get()) key->shadowCentre = eng::Vec3(focus.x, 0, focus.y);
    if (auto* rs = eng::RenderSystem::Find()) rs->settings.poolCentre = focus;
}

}  // namespace Line
