#pragma once
// The look of the stage maps: the board wood (tiled, without a grid), the darker wood of rims and
// bumpers, and a unit plane for board tops. Map prefabs name them; the stones, edges and the dark floor
// come from the duel's assets.
namespace Stage::Look {

inline constexpr const char* kBoardWood = "StageWood";
inline constexpr const char* kRimWood = "StageRim";
inline constexpr const char* kTopPlane = "StagePlane";

/// Makes and registers the assets above and the duel's (once per render system; nothing without a renderer).
void EnsureRenderAssets();

}  // namespace Stage::Look
