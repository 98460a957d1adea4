#pragma once
// The Line mode's look: the players' colours, the lane's measures, and the meshes, textures, materials
// and UI sprites that the Line scene names. Render assets are made once per render system when it has a
// renderer (a headless run draws nothing and needs none); UI sprites once per UI system.
#include <string>

#include "engine/core/core.h"

namespace eng {
class MeshRenderer;
}

namespace Line::Look {

// ---- players ----
inline constexpr int kMaxPlayers = 6;
/// Player k's colour (k from 1; numbers beyond kMaxPlayers wrap around).
eng::Color PlayerColor(int k);
/// The colour the number is printed in on player k's stone and marker (dark on the light colours).
eng::Color PlayerInk(int k);

// ---- the lane (world units) ----
/// Width of the lane (its x scale); the move buttons keep a stone within +-4.5 of the centre.
inline constexpr float kLaneWidth = 10.0f;
/// Height of the lane's top surface.
inline constexpr float kLaneTop = 0.0f;
inline constexpr float kLaneThickness = 0.6f;
/// Where the lane begins: a short run-up behind the start line (z = 0), where the stones wait.
inline constexpr float kLaneBackZ = -2.5f;
/// The goal's local z before it slides out: the lane's length (twice it) is then exactly 10.
inline constexpr float kGoalStartZ = 5.0f;
/// Distance marks are printed every kMarkStep units from the start line, up to kMarkMax.
inline constexpr float kMarkStep = 5.0f;
inline constexpr int kMarkMax = 75;
/// The stones: radius and height of the lathed body (the collider matches).
inline constexpr float kStoneRadius = 0.45f;
inline constexpr float kStoneHeight = 0.24f;

// ---- render assets (names used by prefabs and builders) ----
inline constexpr const char* kStoneMesh = "LineStone";
inline constexpr const char* kStoneMaterial = "LineStone";
inline constexpr const char* kDecalMesh = "LineDecal";
inline constexpr const char* kLaneMaterial = "LineLane";
inline constexpr const char* kLaneSideMaterial = "LineLaneSide";
inline constexpr const char* kDropMaterial = "LineDrop";
inline constexpr const char* kGoalLineMaterial = "LineGoalLine";
inline constexpr const char* kGoalGlowMaterial = "LineGoalGlow";
inline constexpr const char* kPaintMaterial = "LinePaint";
inline constexpr const char* kPostMaterial = "LinePost";
/// The printed number on player k's stone.
std::string StoneFaceMaterial(int k);
/// The printed distance at a mark (metres from the start line).
std::string MarkNumberMaterial(int metres);

/// The lane's top: a plane over local x in [-0.5, 0.5] and z in [0, 1], so the lane grows from its back end.
inline constexpr const char* kLaneTopMesh = "LineLaneTop";

/// Sets the texture scale of the material a mesh renderer draws with (nothing without a renderer).
void SetTextureScale(eng::MeshRenderer& mesh, eng::Vec2 scale);

/// Makes and registers every mesh, texture and material above (once per render system; nothing
/// without a renderer).
void EnsureRenderAssets();

// ---- UI sprites ----
/// Player k's marker: a disc in the player's colour with the number on it.
std::string MarkerSprite(int k);
/// The chip behind the fallen mark.
std::string FallenChipSprite();
/// Arrow pictures of the move buttons (pointing left or right).
std::string ArrowSprite(bool right);
/// Makes the sprites above (once per UI system).
void EnsureUiSprites();

}  // namespace Line::Look
