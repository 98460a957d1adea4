#include "game/core/player.h"

#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/floor.h"

void Player::Awake() { TakeOwnController(); }

void Player::Start() { StartCoroutine(CoStateMachine(), "CoStateMachine"); }

void Player::OnEnable() {
    eng::Handle<Player> self(this);
    Floor::onDieAl.Subscribe(this, [self](eng::GameObject* dieAl) {
        if (Player* p = self.Get()) p->OnReceive_DieAl(dieAl);
    });
}

void Player::OnDestroy() { Floor::onDieAl.Unsubscribe(this); }

void Player::TakeOwnController() {
    if (!mController) mController = eng::Handle<AlController>(gameObject()->GetComponent<AlController>());
}

AlController* Player::Controller() const { return mController.Get(); }

void Player::SetState(PlayerState newState) {
    obj_CurrentState = newState;
    bIsNewState = true;
}

bool Player::IsAlStillAlive() const { return GetAliveAlCount() > 0; }

int Player::GetAliveAlCount() const { return mInfo ? static_cast<int>(mInfo->ListOfMyAl().size()) : 0; }

void Player::SetPlayerInfo(std::shared_ptr<PlayerInfo> info) {
    mInfo = std::move(info);
    auto* own = gameObject()->GetComponent<AlController>();
    if (!own) own = gameObject()->AddComponent<AlController>();
    if (!mController) mController = eng::Handle<AlController>(own);
}

void Player::SetPlayerInfo(std::shared_ptr<PlayerInfo> myInfo, std::shared_ptr<PlayerInfo> /*otherInfo*/) {
    Player::SetPlayerInfo(std::move(myInfo));
}

void Player::OnReceive_DieAl(eng::GameObject* dieAl) {
    if (!mInfo) return;
    mInfo->RemoveAlOf(dieAl);
}

void Player::SetEffectPossible(bool on) {
    if (!mInfo) return;
    for (auto& h : mInfo->ListOfMyAl())
        if (Al* al = h.Get()) al->SetIsEffectPossible(on);
}

eng::Routine Player::CoStateMachine() {
    for (;;) {
        bIsNewState = false;
        switch (obj_CurrentState) {
            case PlayerState::Wait:
                co_await Wait();
                break;
            case PlayerState::Play:
                co_await Play();
                break;
            case PlayerState::End:
                co_await End();
                break;
            default:
                // A state value from bad data: idle until a valid one is set.
                co_await eng::Wait::NextFrame{};
                break;
        }
    }
}

eng::Routine Player::Wait() {
    if (AlController* c = Controller()) c->SetIsControlPossible(false);
    // The wait loop is written out here (not awaited as a routine) so the request is seen the very frame
    // it can be.
    do {
        co_await eng::Wait::NextFrame{};
    } while (!bIsNewState);
}

namespace {
/// Opens the side's controller and wakes its first stone (a line-match stone is created inactive).
void OpenForShot(Player& side, AlController* controller) {
    if (controller) controller->SetIsControlPossible(true);
    if (Al* first = side.gameObject()->GetComponentInChildren<Al>(true)) first->gameObject()->SetActive(true);
}

bool ControllerOpen(const eng::Handle<AlController>& c) {
    AlController* p = c.Get();
    return p && p->IsControlPossible();
}
}  // namespace

eng::Routine Player::Play() {
    SetEffectPossible(true);
    OpenForShot(*this, Controller());
    eng::Handle<AlController> controller = mController;
    co_await eng::Wait::Until([controller] { return !ControllerOpen(controller); });
    co_await eng::Wait::NextFrame{};
    if (AlController* c = Controller()) c->SetIsControlPossible(false);
    SetState(PlayerState::End);
}

eng::Routine Player::End() {
    SetEffectPossible(false);
    do {
        co_await eng::Wait::NextFrame{};
    } while (!bIsNewState);
}

eng::Routine Player::PlayForLine() { return CoPlayForLine(eng::Handle<Player>(this)); }

eng::Routine Player::CoPlayForLine(eng::Handle<Player> self) {
    // The line match owns this routine, not the side: the side is reached through the handle only,
    // and a side destroyed meanwhile ends it.
    Player* side = self.Get();
    if (!side) co_return;
    eng::Handle<AlController> controller = side->mController;
    OpenForShot(*side, controller.Get());
    co_await eng::Wait::Until([self, controller] { return !self || !ControllerOpen(controller); });
    if (AlController* c = controller.Get()) c->SetIsControlPossible(false);
}
