/*
 * Plays a computer side's turn as a coroutine: choose a stone, tint it, pause, shoot. The levelled
 * play takes a random own stone and leaves the target search to Update through IsSearching, while
 * Master spreads a planner's search over frames and then hands a finished vector to the aiming
 * routine. IsPlaying is raised at the start and dropped by the shot's end callback or by an early
 * exit, which is what the computer side waits for. After a wait the component is looked up again
 * through its handle.
 */
#include "game/core/computer_ai.h"

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/event_manager.h"
#include "game/core/game_state.h"
#include "game/core/service_hooks.h"
#include "game/core/shot_search.h"

void ComputerAI::OnInitialize(std::shared_ptr<PlayerInfo> myInfo, std::shared_ptr<PlayerInfo> otherInfo) {
    mMyInfo = std::move(myInfo);
    mOtherInfo = std::move(otherInfo);
    Level = GameState::Instance()->ComLevel();
    Master = GameState::ComMaster();
}

Al* ComputerAI::SelectMyAl() {
    if (!mMyInfo || mMyInfo->ListOfMyAl().empty()) {
        eng::Log::Info("선택할 수 있는 Al이 없습니다.");
        return nullptr;
    }
    auto& list = mMyInfo->ListOfMyAl();
    // The size is passed as the upper bound, so the index is valid only because the integer Range
    // leaves that bound out.
    int i = eng::Rand::Range(0, static_cast<int>(list.size()));
    return list[static_cast<size_t>(i)].Get();
}

eng::Vec3 ComputerAI::GetDirection(const Al& myAl, const Al& target) const {
    eng::Vec3 from = myAl.transform().position();
    eng::Vec3 to = target.transform().position();
    eng::Vec3 dir = eng::Vector3::Normalized(to - from);
    float d = eng::Vector3::Distance(from, to);
    const float lo = static_cast<float>(Level) * 1.3f, hi = 15.0f;
    // Lower bound first: at very high levels it passes 15 and wins.
    if (d < lo)
        d = lo;
    else if (d > hi)
        d = hi;
    // At level 3 the factor lies in 0.75..1.35 and the lower bound is 3.9: a target 2 units away
    // counts as 3.9 and gets a push of about 2.9 to 5.3, one 20 units away counts as 15 and gets
    // 11.25 to 20.25.
    float r = eng::Rand::Range(static_cast<float>(Level) * 0.25f, static_cast<float>(Level) * 0.45f);
    return dir * d * r;
}

void ComputerAI::Update() {
    if (IsSearching) SearchTarget();
}

// Takes the first opponent stone in list order whose line is not screened, not the nearest one.
void ComputerAI::SearchTarget() {
    targetAl.Reset();
    Al* mine = playAl.Get();
    if (mine && mOtherInfo) {
        const eng::Vec3 from = mine->transform().position();
        for (auto& candidate : mOtherInfo->ListOfMyAl()) {
            Al* s = candidate.Get();
            if (!s) continue;
            eng::Ray ray(from, s->transform().position() - from);
            eng::RaycastHit hit;
            // The ray starts inside the chosen stone, which therefore never counts as a hit.
            if (eng::Physics::Raycast(ray, hit)) {
                Al* blocker = hit.gameObject ? hit.gameObject->GetComponent<Al>() : nullptr;
                // Only another own stone in front rejects the candidate. A hit on the candidate
                // itself, on a different opponent stone or on something that is no stone is
                // accepted, and so is no hit at all.
                if (blocker && blocker != mine && mMyInfo && mMyInfo->IsMyAl(blocker)) continue;
            }
            targetAl = candidate;
            IsSearching = false;
            return;
        }
    }
    // Every line is screened by an own stone: shoot at a random one anyway.
    if (mOtherInfo && !mOtherInfo->ListOfMyAl().empty()) {
        // Also reached when the chosen stone is gone. With an empty opponent list targetAl stays
        // reset, and CoPlay ends without a shot.
        auto& list = mOtherInfo->ListOfMyAl();
        targetAl = list[static_cast<size_t>(eng::Rand::Range(0, static_cast<int>(list.size())))];
    }
    // Cleared whatever the result, since CoPlay waits for this flag.
    IsSearching = false;
}

eng::Routine ComputerAI::Play() {
    return Master ? CoThinkAndPlay(eng::Handle<ComputerAI>(this)) : CoPlay(eng::Handle<ComputerAI>(this));
}

eng::Routine ComputerAI::CoPlay(eng::Handle<ComputerAI> self) {
    // Started by the computer side: the AI is reached through the handle only, since it could be
    // destroyed while the side's routine waits.
    ComputerAI* ai = self.Get();
    if (!ai) co_return;
    ai->IsPlaying = true;
    ai->targetAl.Reset();  // this turn's target only
    Al* chosen = ai->SelectMyAl();
    ai->playAl = eng::Handle<Al>(chosen);
    if (!chosen) {
        ai->IsPlaying = false;
        co_return;
    }
    ai->preColor = chosen->GetColor();
    chosen->SetColor(kChosenColor);
    if (auto* bus = EventManager::Instance())
        bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, ai, &chosen->transform());

    // Raised before the wait so that a following Update runs the search. The wait below also ends
    // when the component is gone, as nothing would clear the flag then.
    ai->IsSearching = true;
    co_await eng::Wait::NextFrame{};
    co_await eng::Wait::Until([self] {
        ComputerAI* a = self.Get();
        return !a || !a->IsSearching;
    });
    if (!(ai = self.Get())) co_return;
    if (!ai->targetAl) {
        // No target: no shot; the chosen stone keeps its tint.
        ai->IsPlaying = false;
        co_return;
    }

    co_await eng::Wait::Seconds{kAimSeconds};
    if (!(ai = self.Get())) co_return;
    CoreServiceHooks::Get().PlayMoveEffect();
    Al* shooter = ai->playAl.Get();
    Al* target = ai->targetAl.Get();
    if (!shooter || !target) {
        // A stone destroyed during the aim: nothing to shoot; end the play rather than wait forever.
        ai->IsPlaying = false;
        co_return;
    }
    // Worked out after the aim pause, from where both stones are now.
    eng::Vec3 shot = ai->GetDirection(*shooter, *target);
    // The callback carries its own stone handle and colour, so the tint is undone even if the AI
    // is destroyed before the stone stops.
    eng::Handle<Al> shotAl(shooter);
    eng::Color restore = ai->preColor;
    shooter->Shot(shot, [self, shotAl, restore] {
        if (ComputerAI* a = self.Get()) a->IsPlaying = false;
        if (Al* al = shotAl.Get()) al->SetColor(restore);
    });
}

eng::Routine ComputerAI::CoThinkAndPlay(eng::Handle<ComputerAI> self) {
    ComputerAI* ai = self.Get();
    if (!ai) co_return;
    ai->IsPlaying = true;
    ai->targetAl.Reset();
    ai->playAl.Reset();
    ShotSearch::Table table;
    if (ai->mMyInfo) table.own = ai->mMyInfo->ListOfMyAl();
    if (ai->mOtherInfo) table.other = ai->mOtherInfo->ListOfMyAl();
    // The position before the shot: it shows whether both sides still have stones and is what each
    // outcome is scored against.
    const ShotSearch::State before = ShotSearch::Searcher(table).Capture();
    if (before.OwnLeft() == 0 || before.OtherLeft() == 0) {
        eng::Log::Info("선택할 수 있는 Al이 없습니다.");
        ai->IsPlaying = false;
        co_return;
    }
    // A board once found is kept for later turns. The first probe is at the origin, at the height
    // of the first own stone still present; if that finds nothing, a second one is made at that
    // stone's x and z. While both fail, the next turn probes again.
    if (!ai->board_.known()) {
        const Al* any = nullptr;
        for (const auto& h : table.own)
            if ((any = h.Get())) break;
        const float y = any ? any->transform().position().y : 0.0f;
        ai->board_ = MasterBrain::ProbeBoard({0, 0}, y);
        if (!ai->board_.known() && any)
            ai->board_ =
                MasterBrain::ProbeBoard({any->transform().position().x, any->transform().position().z}, y);
    }
    const MasterBrain::Board board = ai->board_;
    MasterBrain::Candidates c = MasterBrain::MakeCandidates(table, before, board);
    // The scoring function holds copies of the table, position and board, so it does not reach
    // into the component while the search runs across frames.
    ShotSearch::Planner plan(
        table, c.shots,
        [table, before, board](const ShotSearch::Shot&, const ShotSearch::Outcome& o) {
            return MasterBrain::Score(table, before, o, board);
        },
        ai->budget);
    // A slice a frame: the frame stays short, the stones rest meanwhile.
    while (!plan.Slice()) {
        co_await eng::Wait::NextFrame{};
        if (!self.Get()) co_return;
    }
    // Cannot be null here: each wait in the loop is followed by a check, and nothing has been
    // awaited since.
    ai = self.Get();
    ai->thinkMillis.push_back(plan.thinkMillis());
    ai->thinkShots.push_back(plan.played());
    const auto& best = plan.best();
    if (!best) {
        ai->IsPlaying = false;
        co_return;
    }
    Al* shooter = table.own[static_cast<size_t>(best->shot.stone)].Get();
    if (!shooter) {
        ai->IsPlaying = false;
        co_return;
    }
    ai->playAl = eng::Handle<Al>(shooter);
    // The targets run parallel to the candidate shots: the best shot's index yields an index into
    // table.other. The aiming routine does not read targetAl; it shoots the vector it is given.
    ai->targetAl = table.other[static_cast<size_t>(c.targets[static_cast<size_t>(plan.bestIndex())])];
    eng::Log::Info("ComputerAI: Master thought " + std::to_string(static_cast<int>(plan.thinkMillis())) +
                   " ms over " + std::to_string(plan.played()) + " shots, " + std::to_string(plan.steps()) +
                   " steps (score " + std::to_string(static_cast<int>(best->score)) + ")");
    co_await CoAimAndShoot(self, best->shot.Vector());
}

eng::Routine ComputerAI::CoAimAndShoot(eng::Handle<ComputerAI> self, eng::Vec3 shot) {
    ComputerAI* ai = self.Get();
    Al* chosen = ai ? ai->playAl.Get() : nullptr;
    if (!chosen) {
        if (ai) ai->IsPlaying = false;
        co_return;
    }
    ai->preColor = chosen->GetColor();
    chosen->SetColor(kChosenColor);
    if (auto* bus = EventManager::Instance())
        bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, ai, &chosen->transform());
    // Unlike the levelled play, the vector was fixed before this pause and is shot as it was
    // scored.
    co_await eng::Wait::Seconds{kAimSeconds};
    if (!(ai = self.Get())) co_return;
    CoreServiceHooks::Get().PlayMoveEffect();
    Al* shooter = ai->playAl.Get();
    if (!shooter) {
        ai->IsPlaying = false;
        co_return;
    }
    eng::Handle<Al> shotAl(shooter);
    const eng::Color restore = ai->preColor;
    shooter->Shot(shot, [self, shotAl, restore] {
        if (ComputerAI* a = self.Get()) a->IsPlaying = false;
        if (Al* al = shotAl.Get()) al->SetColor(restore);
    });
}
