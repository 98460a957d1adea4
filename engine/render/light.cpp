/*
 * Takes a light's direction from its transform and registers it on enable if a RenderSystem
 * exists.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace eng {

Vec3 Light::Direction() const { return const_cast<Light*>(this)->transform().forward(); }

void Light::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(*this);
}

}  // namespace eng
