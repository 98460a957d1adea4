#pragma once
// The duel's look: the two boards' measures, and the meshes, textures, materials and UI
// sprites that the duel's prefabs and screens name. Render assets are made once per render system when
// it has a renderer (a headless run draws nothing and needs none); UI sprites are made once per UI.
#include <array>
#include <string>

#include "engine/core/core.h"

namespace Pvp::Look {

// ---- board measures (world units; the board's top at y = kBoardTop, its centre over the origin) ----
inline constexpr float kBoardTop = 1.35f;
inline constexpr float kBoardThickness = 1.0f;
/// Go board: 19 lines, 0.6 apart; the printed grid covers kGoGridFraction of the board.
inline constexpr int kGoLines = 19;
inline constexpr float kGoSpacing = 0.6f;
inline constexpr float kGoGridFraction = 0.88f;
inline constexpr float kGoBoardSize = (kGoLines - 1) * kGoSpacing / kGoGridFraction;
/// Janggi board: 9 files by 10 ranks, 1.2 apart.
inline constexpr int kJanggiFiles = 9, kJanggiRanks = 10;
inline constexpr float kJanggiSpacing = 1.2f;
inline constexpr float kJanggiGridU = 0.86f, kJanggiGridV = 0.88f;
inline constexpr float kJanggiWidth = (kJanggiFiles - 1) * kJanggiSpacing / kJanggiGridU;
inline constexpr float kJanggiDepth = (kJanggiRanks - 1) * kJanggiSpacing / kJanggiGridV;

/// World point (on the board top) of Janggi grid point (file 0..8 from -x, rank 0..9 from +z).
eng::Vec3 JanggiPoint(int file, int rank);

// ---- Janggi pieces ----
enum class JanggiPiece { General, Chariot, Horse, Elephant, Guard, Cannon, Soldier };
inline constexpr int kJanggiPieceKinds = 7;
/// The piece's character: side 1 (blue-green, Cho) or side 2 (red, Han).
const char* JanggiCharacter(JanggiPiece piece, bool red);
/// Circumradius of the octagonal piece, and the collider's radius and height.
float JanggiPieceRadius(JanggiPiece piece);
float JanggiColliderRadius(JanggiPiece piece);
float JanggiPieceHeight(JanggiPiece piece);
/// Name of the piece's body mesh and of its face material (the printed character).
std::string JanggiBodyMesh(JanggiPiece piece);
std::string JanggiFaceMaterial(JanggiPiece piece, bool red);
const char* JanggiPieceName(JanggiPiece piece);

// ---- render assets (names used by prefabs and builders) ----
inline constexpr const char* kGoStoneMesh = "DuelGoStone";
inline constexpr const char* kStoneMaterial = "DuelStone";
inline constexpr const char* kDecalMesh = "DuelDecal";
inline constexpr const char* kGoBoardTopMesh = "DuelGoBoardTop";
inline constexpr const char* kJanggiBoardTopMesh = "DuelJanggiBoardTop";
inline constexpr const char* kGoBoardMaterial = "DuelGoBoard";
inline constexpr const char* kJanggiBoardMaterial = "DuelJanggiBoard";
inline constexpr const char* kBoardSideMaterial = "DuelBoardSide";
inline constexpr const char* kLineMaterial = "DuelLine";
/// The aim arrow: blended and drawn over the stones it crosses.
inline constexpr const char* kAimMaterial = "DuelAim";
inline constexpr const char* kGlowMaterial = "DuelGlow";
inline constexpr const char* kRingMesh = "DuelRing";
/// A flat triangle on the xz plane pointing along +z (1 x 1), for arrow heads.
inline constexpr const char* kArrowHeadMesh = "DuelArrowHead";

/// Makes and registers every mesh, texture and material above (once per render system; nothing
/// without a renderer).
void EnsureRenderAssets();

// ---- UI sprites ----
/// Side chip backgrounds: off, and on in each side's accent (index 0 side 1, 1 side 2) per board.
std::string ChipOffSprite();
std::string ChipOnSprite(int side, bool janggi);
/// Side markers: a Go stone (black / white) or a Janggi piece (blue-green plain / red ringed).
std::string MarkerSprite(int side, bool janggi);
/// A soft ring for the touch hints.
std::string HintRingSprite();
/// Makes the sprites above (once per UI system).
void EnsureUiSprites();
/// Whether a renderer shows what the UI sprites hold: without one they keep their sizes and atlas
/// places but are left unpainted (nobody sees them, and painting is a good share of a headless start).
bool UiPixelsShown();

}  // namespace Pvp::Look
