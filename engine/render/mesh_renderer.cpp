/*
 * Registers the component with the current engine's RenderSystem whenever it is enabled.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_system.h"

namespace eng {

void MeshRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(*this);
}

}  // namespace eng
