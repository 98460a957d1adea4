/*
 * Spreads one player number over a stone: its looked-up colour goes to the Al and, lightened, to
 * the parent's AlController, while the face child swaps material.
 */
#include "game/modes/line/line_stone_mark.h"

#include "engine/render/mesh_renderer.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/modes/line/line_look.h"

namespace Line {

// Parent the stone first: only the direct parent is searched, and a missing part is skipped
// silently. The tint moves each channel 45% towards 1, so 0.2 becomes 0.56.
void LineStoneMark::SetNumber(int k) {
    number = k;
    const eng::Color colour = Look::PlayerColor(k);
    if (Al* al = gameObject()->GetComponent<Al>()) al->SetColor(colour);
    if (eng::GameObject* f = face.Get())
        if (auto* mr = f->GetComponent<eng::MeshRenderer>()) {
            mr->materialName = Look::StoneFaceMaterial(k);
            // Drops the material held so far, so it cannot stay paired with the new name.
            mr->material = {};
        }
    // The held stone lights up in its own colour rather than turning into another player's.
    if (eng::Transform* parent = transform().parent())
        if (auto* c = parent->gameObject().GetComponent<AlController>())
            c->pickingColor = eng::Color(colour.r + (1 - colour.r) * 0.45f, colour.g + (1 - colour.g) * 0.45f,
                                         colour.b + (1 - colour.b) * 0.45f, 1);
}

}  // namespace Line
