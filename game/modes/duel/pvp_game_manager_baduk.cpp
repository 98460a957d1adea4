#include "game/modes/duel/pvp_game_manager_baduk.h"

#include "game/core/game_state.h"
#include "game/core/replay_recorder.h"

namespace Pvp {

void PvpGameManager_Baduk::OnCreatePlayer(PlayerMode mode) { PvpGameManager::OnCreatePlayer(mode); }

Al* PvpGameManager_Baduk::CloneStone(Player& side, const eng::Vec3& position, int materialIndex, int layer,
                                     const std::string& name) {
    const Al* tpl = al.Get();
    if (!tpl) return nullptr;
    eng::GameObject* g = eng::Instantiate(*tpl->gameObject(), &side.transform());
    g->transform().SetPosition(position);
    if (materialIndex < static_cast<int>(al_Mat.size())) al_Mat[materialIndex].ApplyTo(*g);
    g->layer = layer;
    g->name = name;
    g->SetActive(true);
    return g->GetComponent<Al>();
}

void PvpGameManager_Baduk::OnCreateAl() {
    Player* side1 = obj_Player1.Get();
    Player* side2 = obj_Player2.Get();
    if (!side1 || !side2 || !al) {
        eng::Log::Error("PvpGameManager_Baduk: the sides or the stone template are missing");
        return;
    }
    int n = GameState::TotalAlCnt();
    if (n <= 0) n = kDefaultCount;
    for (auto& t : text_Cnt)
        if (eng::Text* text = t.Get()) text->text = std::to_string(n);

    // A replay's board is the one it recorded (placed by a person or drawn at random then).
    std::vector<eng::Vec3> replayed[2];
    if (const Replay::Record* playback = Replay::Playback())
        for (const Replay::Stone& s : playback->stones)
            if (s.side < 2) replayed[s.side].push_back(s.position);
    const bool fromReplay = Replay::Playback() && static_cast<int>(replayed[0].size()) == n &&
                            static_cast<int>(replayed[1].size()) == n;

    std::vector<Al*> list1;
    for (int i = 0; i < n; ++i) {
        std::optional<eng::Vec3> pos = fromReplay ? replayed[0][i] : GameState::GetPos(i, true);
        if (!pos) {
            // More stones than stored positions (the count changed without a placement): a free spot
            // on side 1's half instead of no stone.
            pos = DrawFreePosition(list1, -1.0f);
        }
        if (Al* a = CloneStone(*side1, *pos, 0, kLayerSide1, "1PAl_" + std::to_string(i))) list1.push_back(a);
    }
    side1->GetPlayerInfo()->SetListOfMyAl(list1);

    std::vector<Al*> list2;
    const bool twoPeople = pMode == PlayerMode::ePvsP;
    // A second person who never placed (the game scene opened directly) would get the unset zero
    // vectors, all at one point inside the board: such stones are drawn like the computer's.
    const bool side2Placed = twoPeople && GameState::PosList2ps() && GameState::Index2ps() >= n;
    for (int j = 0; j < n; ++j) {
        eng::Vec3 pos;
        if (fromReplay) {
            pos = replayed[1][j];
        } else if (side2Placed) {
            pos = GameState::GetPos(j, false).value_or(eng::Vec3(0));
        } else {
            if (twoPeople)
                eng::Log::Warning("PvpGameManager_Baduk: no placed position for side 2's stone " +
                                  std::to_string(j));
            pos = GetRandomPosition(list2);
        }
        if (Al* a = CloneStone(*side2, pos, 1, twoPeople ? kLayerSide2 : kLayerComputer,
                               "2PAl_player" + std::to_string(j)))
            list2.push_back(a);
    }
    side2->GetPlayerInfo()->SetListOfMyAl(list2);
}

eng::Vec3 PvpGameManager_Baduk::GetRandomPosition(const std::vector<Al*>& list_AnotherAl) {
    return DrawFreePosition(list_AnotherAl, 1.0f);
}

eng::Vec3 PvpGameManager_Baduk::DrawFreePosition(const std::vector<Al*>& list_AnotherAl, float zSign) {
    // A loop, not a fresh call per overlap: the same draws in the same order, without a stack that grows
    // with every overlapping draw.
    eng::Vec3 candidate{};
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const float x = eng::Rand::Range(kRandomXMin, kRandomXMax);
        const float z = eng::Rand::Range(kRandomZFar, kRandomZNear);
        candidate = eng::Vec3(x, kRandomY, z * zSign);
        bool overlaps = false;
        for (const Al* other : list_AnotherAl) {
            if (other && eng::Vector3::Distance(other->transform().position(), candidate) < kMinSpacing) {
                eng::Log::Info("겹침 상황 발생!!");
                overlaps = true;
                break;
            }
        }
        if (!overlaps) return candidate;
    }
    eng::Log::Warning("PvpGameManager_Baduk: no free position after " + std::to_string(kMaxDraws) + " draws");
    return candidate;
}

}  // namespace Pvp
