/*
 * Sets out a janggi board for a duel and wires up its manager. Each side has its own root, and
 * both are filled from the one table kSetup, which is written from a player's own end; MakePiece
 * turns its entries into board points and dresses the pieces by kind and side. The manager gets
 * the two roots after Kit::Wire has joined it to the view, templates and HUD.
 */
#include "game/scenes/al_pvp_janggi_game.h"

#include "engine/physics/cylinder_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/al.h"
#include "game/core/enum_manager.h"
#include "game/core/stone_prefab.h"
#include "game/modes/duel/debug_rays.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/duel_navigation.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/duel/pvp_game_manager_janggi.h"
#include "game/ui/palette.h"

namespace {
using Pvp::Look::JanggiPiece;

// A point as its own side counts it, so that one entry serves blue and red alike.
struct Placement {
    JanggiPiece piece;
    int file;
    int rank;  ///< counted from the side's own back rank
};

/// The starting points of one side, from its own end of the board.
constexpr Placement kSetup[] = {
    {JanggiPiece::Chariot, 0, 0}, {JanggiPiece::Horse, 1, 0},   {JanggiPiece::Elephant, 2, 0},
    {JanggiPiece::Guard, 3, 0},   {JanggiPiece::Guard, 5, 0},   {JanggiPiece::Elephant, 6, 0},
    {JanggiPiece::Horse, 7, 0},   {JanggiPiece::Chariot, 8, 0}, {JanggiPiece::General, 4, 1},
    {JanggiPiece::Cannon, 1, 2},  {JanggiPiece::Cannon, 7, 2},  {JanggiPiece::Soldier, 0, 3},
    {JanggiPiece::Soldier, 2, 3}, {JanggiPiece::Soldier, 4, 3}, {JanggiPiece::Soldier, 6, 3},
    {JanggiPiece::Soldier, 8, 3},
};

/// One piece from the piece prefab, sized and printed for its kind, standing on its point.
void MakePiece(eng::GameObject& prefab, eng::GameObject& root, const Placement& p, bool red) {
    namespace Look = Pvp::Look;
    // Red (side 2) sits at the far end (rank 0 of the board); blue counts from the near end.
    const int rank = red ? p.rank : Look::kJanggiRanks - 1 - p.rank;
    // Red's file is turned as well as its rank, which makes a half turn of the board and not a
    // mirror image. On 9 files and 10 ranks the cannon at (1, 2) stands at file 1, rank 7 for blue
    // and at file 7, rank 2 for red.
    const int file = red ? Look::kJanggiFiles - 1 - p.file : p.file;
    const float h = Look::JanggiPieceHeight(p.piece);
    // The piece's origin is its middle, so half its height brings the base to the point; the extra
    // 0.004 keeps it from starting sunk in the board.
    const eng::Vec3 at = Look::JanggiPoint(file, rank) + eng::Vec3(0, h * 0.5f + 0.004f, 0);
    eng::GameObject* g = eng::Instantiate(prefab, at, eng::Rotation::identity, &root.transform());
    // The file tells pieces of one kind apart, as no two of a kind on one side share a file.
    g->name =
        std::string(red ? "Red_" : "Blue_") + Look::JanggiPieceName(p.piece) + "_" + std::to_string(file);
    // Collider, body and face are each looked up and passed over when absent, so a prefab without
    // one of them still gives a piece.
    if (auto* col = g->GetComponent<eng::CylinderCollider>()) {
        col->radius = Look::JanggiColliderRadius(p.piece);
        col->height = h;
    }
    if (eng::Transform* mesh = g->transform().Find("Mesh"))
        if (auto* mr = mesh->gameObject().GetComponent<eng::MeshRenderer>()) {
            mr->meshName = Look::JanggiBodyMesh(p.piece);
            mr->color = Palette::kJanggiIvory;
        }
    if (eng::Transform* face = g->transform().Find("Face")) {
        // 1.62 radii is 81% of the diameter, which keeps the print inside the rim.
        const float size = Look::JanggiPieceRadius(p.piece) * 1.62f;
        face->localPosition = {0, h * 0.5f + 0.002f, 0};
        face->localScale = {size, 1, size};
        // Each side's characters read upright from its own end of the board.
        face->localRotation = eng::Rotation::Euler(0, red ? 180.0f : 0.0f, 0);
        if (auto* mr = face->gameObject().GetComponent<eng::MeshRenderer>())
            mr->materialName = Look::JanggiFaceMaterial(p.piece, red);
    }
}
}  // namespace

void BuildAlPvpJanggiGame(eng::Scene&) {
    using namespace Pvp;
    Kit::EnsureServiceScene();
    Kit::MakeLights();
    const Kit::MatchView view = Kit::MakeMatchCamera();
    Kit::MakeBoard("MapParts/DuelJanggiBoard");

    eng::GameObject* blue = eng::GameObject::Create("root_blue");
    eng::GameObject* red = eng::GameObject::Create("root_red");
    // Without the prefab both roots stay empty, and the rest of the scene is still built.
    if (eng::GameObject* prefab = LoadStonePrefab("MapParts/DuelJanggiPiece")) {
        for (const Placement& p : kSetup) MakePiece(*prefab, *blue, p, false);
        for (const Placement& p : kSetup) MakePiece(*prefab, *red, p, true);
    }

    eng::GameObject* managerObject = eng::GameObject::Create("PvpGameManager");
    auto* manager = managerObject->AddComponent<PvpGameManager_Janggi>();
    const Kit::SideTemplates sides = Kit::MakeSideTemplates(managerObject->transform());
    const bool twoPeople = EnumManager::playerMode == EnumManager::PlayerMode::ePvsP;
    const Kit::Hud hud = Kit::MakeHud(true, twoPeople ? Texts::Player2 : Texts::Computer);
    Kit::Wire(*manager, view, sides, hud);
    Kit::MakeNavigation(view, hud);
    managerObject->AddComponent<DebugRayView>();
    manager->root_blue = eng::Handle<eng::GameObject>(blue);
    manager->root_red = eng::Handle<eng::GameObject>(red);
}

void RegisterAlPvpJanggiGameScene() {
    eng::SceneManager::Register("AlPvp_Janggi_Game", BuildAlPvpJanggiGame);
}
