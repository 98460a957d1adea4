#include "game/scenes/al_sandbox.h"

#include <algorithm>

#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "game/core/al.h"
#include "game/core/computer_ai.h"
#include "game/core/computer_player.h"
#include "game/core/event_manager.h"
#include "game/core/player_info.h"
#include "game/core/stone_prefab.h"
#include "game/modes/duel/duel_look.h"

namespace {
// Where each side's stones are dealt (world units): side 2 the computer's area, side 1 its mirror.
constexpr float kAreaX = 4.0f;
constexpr float kAreaNearZ = 0.5f, kAreaFarZ = 4.0f;
constexpr float kMinSpacing = 1.0f;
// Stone centre height above the board surface (y = 0), a hair above half the stone's height.
constexpr float kStoneY = 0.101f;

std::vector<eng::Vec3> RandomFreePositions(int count, float zSign, const std::vector<eng::Vec3>& taken) {
    std::vector<eng::Vec3> out;
    for (int tries = 0; static_cast<int>(out.size()) < count && tries < 10000; ++tries) {
        float x = eng::Rand::Range(-kAreaX, kAreaX);
        float z = eng::Rand::Range(kAreaNearZ, kAreaFarZ) * zSign;
        eng::Vec3 p(x, kStoneY, z);
        auto close = [&](const eng::Vec3& q) { return eng::Vector3::Distance(p, q) < kMinSpacing; };
        if (std::any_of(out.begin(), out.end(), close) || std::any_of(taken.begin(), taken.end(), close))
            continue;
        out.push_back(p);
    }
    return out;
}

std::shared_ptr<AlList> DealSide(Player& side, const char* prefabPath, int count, float zSign) {
    // Old stones go first, so that fallen ones lying under the board do not pile up across matches.
    for (Al* old : side.gameObject()->GetComponentsInChildren<Al>(true)) eng::Destroy(old->gameObject());
    auto list = std::make_shared<AlList>();
    eng::GameObject* prefab = LoadStonePrefab(prefabPath);
    if (!prefab) return list;
    for (const eng::Vec3& p : RandomFreePositions(count, zSign, {})) {
        eng::GameObject* g = eng::Instantiate(*prefab, p, eng::Rotation::identity, &side.transform());
        if (Al* al = g->GetComponent<Al>()) list->push_back(eng::Handle<Al>(al));
    }
    return list;
}
}  // namespace

void AlSandboxFlow::DealStones() {
    Player* a = side1.Get();
    Player* b = side2.Get();
    if (!a || !b) return;
    a->GetPlayerInfo()->SetListOfMyAl(DealSide(*a, "MapParts/PlayerAl", stonesPerSide, -1.0f));
    b->GetPlayerInfo()->SetListOfMyAl(DealSide(*b, "MapParts/EnemyAl", stonesPerSide, 1.0f));
}

void AlSandboxFlow::Start() { StartCoroutine(CoGameProcess(), "CoGameProcess"); }

eng::Routine AlSandboxFlow::CoGameProcess() {
    int turn = 0;
    for (;;) {
        Player* sides[2] = {side1.Get(), side2.Get()};
        if (!sides[0] || !sides[1]) co_return;
        const int me = turn % 2;
        Player* cur = sides[me];
        Player* other = sides[1 - me];
        const int ownBefore = cur->GetAliveAlCount();
        const int otherBefore = other->GetAliveAlCount();

        cur->SetState(PlayerState::Play);
        eng::Handle<Player> curH(cur);
        co_await eng::Wait::Until(
            [curH] { return !curH || curH->GetCurrentPlayerState() == PlayerState::End; });
        if (!(cur = curH.Get()) || !(other = (me == 0 ? side2 : side1).Get())) co_return;
        cur->SetState(PlayerState::Wait);

        // Struck stones may still be sliding or falling when the shooter rests: the turn's outcome is
        // counted once the pause before the next turn is over.
        ComputerAI* ai = nullptr;
        if (auto* computer = dynamic_cast<ComputerPlayer*>(cur)) ai = computer->autoPlayer.Get();
        eng::Handle<Al> target = ai ? ai->targetAl : eng::Handle<Al>();
        const bool computerTurn = ai != nullptr;
        co_await eng::Wait::Seconds{turnPause};

        SandboxTurn record;
        record.side = me;
        record.computer = computerTurn;
        record.shot = target.IsValid();
        record.targetKnockedOff = target && target->IsDie();
        if (Player* c = curH.Get()) record.ownLost = ownBefore - c->GetAliveAlCount();
        if (Player* o = (me == 0 ? side2 : side1).Get())
            record.opponentLost = otherBefore - o->GetAliveAlCount();
        turns.push_back(record);

        Player* a = side1.Get();
        Player* b = side2.Get();
        if (!a || !b) co_return;
        if (!a->IsAlStillAlive() || !b->IsAlStillAlive()) {
            // Both gone at once counts for the side that did not shoot last.
            lastWinner = a->IsAlStillAlive() ? 0 : b->IsAlStillAlive() ? 1 : 1 - me;
            ++matchesFinished;
            eng::Log::Info("AlSandbox: side " + std::to_string(lastWinner + 1) + " wins after " +
                           std::to_string(turns.size()) + " turns");
            if (!restartWhenOver) {
                over = true;
                co_return;
            }
            DealStones();
            turn = 0;
            co_await eng::Wait::NextFrame{};
            continue;
        }
        ++turn;
    }
}

namespace {
// Side 1 sits at the near edge (negative z); the camera looks over its shoulder at the whole board.
void MakeCameraAndLights() {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 21, -11};
    cam->transform().LookAt(eng::Vec3(0, 0, 0.5f));
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = eng::ClearMode::Gradient;

    // A warm key light from above-front-left and a cool, weaker fill from the other side.
    eng::GameObject* key = eng::GameObject::Create("Key Light");
    key->transform().SetEulerAngles({55, 30, 0});
    auto* keyLight = key->AddComponent<eng::Light>();
    keyLight->shadowRadius = 9;
    eng::GameObject* fill = eng::GameObject::Create("Fill Light");
    fill->transform().SetEulerAngles({40, 220, 0});
    auto* fillLight = fill->AddComponent<eng::Light>();
    fillLight->color = {0.7f, 0.8f, 1.0f, 1.0f};
    fillLight->intensity = 0.35f;
    fillLight->shadows = false;
}

Player* MakeSide(const char* name, bool computer) {
    eng::GameObject* g = eng::GameObject::Create(name);
    if (computer) return g->AddComponent<ComputerPlayer>();
    return g->AddComponent<Player>();
}
}  // namespace

void BuildAlSandbox(eng::Scene&, const AlSandboxOptions& options) {
    // The bus normally lives in the persistent service scene; the sandbox brings its own when run alone.
    if (!EventManager::Instance()) eng::GameObject::Create("EventManager")->AddComponent<EventManager>();

    MakeCameraAndLights();
    // The stones wear the duel's Go stone mesh.
    Pvp::Look::EnsureRenderAssets();
    if (eng::GameObject* board = eng::Resources::LoadPrefab("MapParts/SandboxBoard"))
        eng::Instantiate(*board, eng::Vector3::zero, eng::Rotation::identity);

    Player* side1 = MakeSide("Player1", options.side1Computer);
    Player* side2 = MakeSide("Player2", true);
    auto info1 = PlayerInfo::Builder()
                     .SetName("Player1")
                     .SetOrder(1)
                     .SetPlayerType(options.side1Computer ? PlayerType::Computer : PlayerType::Player1)
                     .Build();
    auto info2 =
        PlayerInfo::Builder().SetName("Player2").SetOrder(2).SetPlayerType(PlayerType::Computer).Build();
    side1->SetPlayerInfo(info1, info2);
    side2->SetPlayerInfo(info2, info1);

    auto* flow = eng::GameObject::Create("AlSandboxFlow")->AddComponent<AlSandboxFlow>();
    flow->side1 = eng::Handle<Player>(side1);
    flow->side2 = eng::Handle<Player>(side2);
    flow->turnPause = options.turnPause;
    flow->restartWhenOver = options.restartWhenOver;
    flow->stonesPerSide = options.stonesPerSide;
    flow->DealStones();
}

void RegisterSandboxScene() {
    eng::SceneManager::Register("AlSandbox", [](eng::Scene& scene) { BuildAlSandbox(scene, {}); });
}
