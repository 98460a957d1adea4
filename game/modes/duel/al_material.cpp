/*
 * Gives a stone's first mesh its scene-chosen look.
 */
#include "game/modes/duel/al_material.h"

#include "engine/render/mesh_renderer.h"

namespace Pvp {

void AlMaterial::ApplyTo(eng::GameObject& stone) const {
    auto* mesh = stone.GetComponentInChildren<eng::MeshRenderer>(true);
    if (!mesh) return;
    if (!materialName.empty()) {
        mesh->materialName = materialName;
        // The handle held belonged to the old name, so it is emptied.
        mesh->material = {};
    }
    mesh->color = color;
}

}  // namespace Pvp
