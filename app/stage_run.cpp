/*
 * Drives one Stage level at a fixed frame step and turns shot lists into JSON text and back.
 * PlayStage starts the scene, closes the start popup, then in each frame looks for a result first
 * and only then offers a turn to the caller's callback. ReadSolution yields the same Shot values
 * that the callback returns, so a stored list can be played back by handing out its entries in
 * turn order.
 */
#include "app/stage_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_host.h"
#include "engine/core/core.h"
#include "engine/core/resources.h"
#include "game/core/al.h"
#include "game/core/player.h"
#include "game/modes/stage/stage_manager.h"
#include "game/ui/popup_manager.h"

namespace stoneflick {

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Fetched anew at each use instead of being kept; callers must allow for null, and the turn loop
// ends when there is no manager.
Stage::StageManager* Manager() { return Stage::StageManager::Instance(); }

// Shot::stone is an index into the list built here, so the list must keep its order and size for
// the whole run. A stone that goes away leaves an empty handle in its place instead of shifting
// the others.
std::vector<eng::Handle<Al>> StonesUnder(Player* side) {
    std::vector<eng::Handle<Al>> out;
    if (!side) return out;
    for (Al* al : side->gameObject()->GetComponentsInChildren<Al>(true)) out.emplace_back(al);
    return out;
}

// Empty handles and stones without a rigidbody are passed over, so they count as resting; one
// awake body on either side is enough to hold the turn back.
bool AllResting(const ShotSearch::Table& t) {
    for (const auto* side : {&t.own, &t.other})
        for (const auto& h : *side)
            if (const Al* a = h.Get())
                if (const eng::Rigidbody* rb = a->obj_rigidbody.Get(); rb && !rb->IsSleeping()) return false;
    return true;
}
}  // namespace

StageRunResult PlayStage(int level, const std::string& dataDir,
                         const std::function<std::optional<ShotSearch::Shot>(const StageTurn&)>& atTurn,
                         double maxSeconds) {
    StageRunResult r;
    std::filesystem::create_directories(dataDir);
    // Seed, language and network state are fixed here, so callers vary a run only through the
    // level, the data folder, the shots and the time limit.
    GameHost host(
        HostDesc{.seed = 3, .dataDir = dataDir, .lang = "Korean", .network = true, .automation = true});
    eng::Engine& engine = host.engine();
    // Has to come before Start, so that the number is already stored when the scene loads.
    engine.settings().SetInt(Stage::StageManager::STAGE_NUMBER, level);
    host.Start("AlStage");
    auto run = [&](const std::function<bool()>& until, double seconds) {
        return engine.RunUntil(until, static_cast<float>(seconds), kDt);
    };
    // The manager may not exist in the first frames, so the condition tests for it before asking
    // its phase. After 15 game seconds the wait gives up and the reason names the phase it was
    // stuck in.
    if (!run([] { return Manager() && Manager()->phase() == Stage::StagePhase::Ready; }, 15)) {
        r.why = Manager() ? std::string("the level did not reach its start popup (") +
                                Stage::PhaseName(Manager()->phase()) + ")"
                          : "no stage manager";
        return r;
    }
    // As the start button does: the popup closes and its listener starts the level.
    if (auto* popups = Container::Popup::PopupManager::Instance)
        popups->OnClosePopup(Container::Popup::PopupButtonType::Start);
    else
        Manager()->OnClickedMenu(Container::Popup::PopupButtonType::Start);
    r.started = true;
    Stage::StagePlayer* flow = Manager()->obj_StagePlayer.Get();
    Player* side = flow ? flow->obj_Player.Get() : nullptr;
    StageTurn turn;
    // Gathered once, after the start, and kept for all turns.
    turn.table.own = StonesUnder(side);
    turn.table.other = StonesUnder(flow ? flow->obj_Enemy.Get() : nullptr);
    // Loading time is not charged to the caller: if the popup was reached at 2 s, a limit of 120
    // ends the loop at 122 s. The reported gameSeconds is the plain clock value and does include
    // loading.
    const double end = engine.clock().time + maxSeconds;
    while (engine.clock().time < end) {
        Stage::StageManager* m = Manager();
        if (!m) break;
        // Tested before the turn, so a level that is already decided never asks for another shot.
        if (m->result()) {
            r.decided = true;
            r.cleared = *m->result();
            break;
        }
        AlController* c = side ? side->mController.Get() : nullptr;
        // A non-null controller implies that side and flow are set too, which is why
        // flow->Chance() below has no check of its own.
        if (c && c->IsControlPossible() && !c->IsPicking() && AllResting(turn.table)) {
            turn.chance = flow->Chance();
            std::optional<ShotSearch::Shot> shot = atTurn(turn);
            if (!shot) {
                r.why = "no shot for turn " + std::to_string(turn.shot + 1);
                break;
            }
            // An index outside the player's stones gives null and ends the run the same way as a
            // flick the controller refuses. Messages count from 1 while turn.shot counts from 0.
            Al* al = shot->stone >= 0 && shot->stone < static_cast<int>(turn.table.own.size())
                         ? turn.table.own[shot->stone].Get()
                         : nullptr;
            if (!al || !c->Flick(*al, shot->Vector())) {
                r.why = "shot " + std::to_string(turn.shot + 1) + " could not be played";
                break;
            }
            // Reached only after an accepted flick, so a refused shot is not counted.
            ++turn.shot;
            ++r.shots;
        }
        engine.RunFrame(kDt);
    }
    if (!r.decided && r.why.empty()) r.why = "no result within " + std::to_string(maxSeconds) + " s";
    r.gameSeconds = engine.clock().time;
    r.stageNumberAfter = engine.settings().GetInt(Stage::StageManager::STAGE_NUMBER, 1);
    return r;
}

std::string SolutionPath(const std::string& resourceDir, int level) {
    return resourceDir + "/Stage/stage" + std::to_string(level) + ".solution";
}

std::optional<StageSolution> ReadSolution(const std::string& path, std::string* why) {
    std::ifstream in(path);
    if (!in) {
        if (why) *why = path + ": not found";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value and is reported
    // through `why` like any other wrong shape.
    const eng::Json j = eng::Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("shots") || !j["shots"].is_array()) {
        if (why) *why = path + ": not a solution";
        return std::nullopt;
    }
    StageSolution s;
    // Missing figures fall back to the defaults of StageSolution, so a share that is absent reads
    // as -1, not measured.
    s.level = j.value("level", 0);
    s.chance = j.value("chance", 0);
    s.share = j.value("share", -1.0f);
    for (const auto& shot : j["shots"]) {
        // One bad entry rejects the whole file; skipping it would shift every later shot to the
        // wrong turn.
        if (!shot.is_object() || !shot.contains("direction") || !shot["direction"].is_array() ||
            shot["direction"].size() != 3) {
            if (why) *why = path + ": a shot without a direction";
            return std::nullopt;
        }
        ShotSearch::Shot x;
        x.stone = shot.value("stone", 0);
        x.strength = shot.value("strength", 0.0f);
        x.direction = {shot["direction"][0].get<float>(), shot["direction"][1].get<float>(),
                       shot["direction"][2].get<float>()};
        s.shots.push_back(x);
    }
    return s;
}

bool WriteSolution(const std::string& path, const StageSolution& s) {
    // Floats are written with every digit they need, so a solution replays bit for bit.
    std::ostringstream o;
    // Nine significant digits are enough to restore any float exactly: 0.1f is written as
    // 0.100000001 and reads back as the same value.
    o.precision(9);
    o << "{\n  \"level\": " << s.level << ",\n  \"chance\": " << s.chance << ",\n  \"share\": " << s.share
      << ",\n  \"shots\": [";
    for (size_t i = 0; i < s.shots.size(); ++i) {
        const auto& x = s.shots[i];
        o << (i ? ",\n" : "\n") << "    {\"stone\": " << x.stone << ", \"direction\": [" << x.direction.x
          << ", " << x.direction.y << ", " << x.direction.z << "], \"strength\": " << x.strength << "}";
    }
    o << "\n  ]\n}\n";
    std::ofstream out(path);
    out << o.str();
    return static_cast<bool>(out);
}

}  // namespace stoneflick
