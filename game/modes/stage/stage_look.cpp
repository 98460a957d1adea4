/*
 * Registers under fixed names the plane mesh and the two generated wood materials of the stage
 * maps, after having the duel's assets made by their own EnsureRenderAssets.
 */
#include "game/modes/stage/stage_look.h"

#include "engine/render/mesh_data.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_color.h"
#include "game/modes/duel/duel_look.h"
#include "game/ui/palette.h"

namespace Stage::Look {

void EnsureRenderAssets() {
    Pvp::Look::EnsureRenderAssets();
    eng::RenderSystem* rs = eng::RenderSystem::Find();
    // The board material doubles as the mark that this set is registered, so later calls stop here
    // and create no second textures. It stands for the plane and the rim as well, which are
    // registered in the same pass.
    if (!rs || !rs->renderer() || !rs->FindMaterial(kBoardWood).IsNull()) return;
    eng::Renderer& r = *rs->renderer();
    rs->RegisterMesh(kTopPlane, r.CreateMesh(eng::MakePlane({.size = {1, 1}})));
    eng::Image wood = eng::MakeWoodImage({.width = 1024, .height = 1024, .seed = 17});
    rs->RegisterMaterial(
        kBoardWood,
        r.CreateMaterial({.texture = r.CreateTexture(wood), .specular = 0.12f, .shininess = 18.0f}));
    eng::Image rim = eng::MakeWoodImage({.width = 512,
                                         .height = 512,
                                         .light = Palette::kRimWood,
                                         .grain = Palette::kRimGrain,
                                         .streaks = 14,
                                         .seed = 23});
    rs->RegisterMaterial(
        kRimWood, r.CreateMaterial({.texture = r.CreateTexture(rim), .specular = 0.2f, .shininess = 30.0f}));
}

}  // namespace Stage::Look
