/*
 * Turns a level's JSON text into a checked StageData and later into objects in the scene.
 * LoadStage reads the text at the path from LevelPath and passes it to ParseStage, which decodes
 * it and runs CheckStageData; the cause of a refusal stays in failure_. CreateStage is a separate
 * step that takes a record, loads its map and has CreateObject make the stones. It does not repeat
 * the checks, so a record from elsewhere needs CheckStageData first.
 */
#include "game/modes/stage/stage_loader.h"

#include <cmath>

#include "engine/core/resources.h"

namespace Stage {

std::string LevelPath(int stageNumber) {
    return std::string(StageLoader::LOAD_PATH) + std::to_string(stageNumber);
}
std::string MapPath(int mapNumber) { return "Map/Map_" + std::to_string(mapNumber); }

namespace {
std::string CheckPosition(const eng::Vec3& p, const std::string& key) {
    // This test has to come before the range test: comparisons with NaN are false, so a NaN
    // coordinate would pass every limit below.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return key + " is not a finite number";
    // The limits themselves are allowed: x = -50 passes and x = 50.5 is refused, while y may run
    // from -10 to 20.
    if (std::fabs(p.x) > kMaxHorizontal || std::fabs(p.z) > kMaxHorizontal || p.y < kMinHeight ||
        p.y > kMaxHeight)
        return key + " lies far off the board";
    return {};
}
}  // namespace

std::string CheckStageData(const StageData& data) {
    // Both sides share one limit: 40 players and 24 enemys make 64 and pass, one more stone is
    // refused.
    const size_t stones = data.players.size() + data.enemys.size();
    if (stones > static_cast<size_t>(kMaxStones))
        return std::to_string(stones) + " stones; a level holds at most " + std::to_string(kMaxStones);
    if (data.Chance < 0) return "Chance is negative";
    if (!eng::Resources::Exists(MapPath(data.MapNumber)))
        return "MapNumber " + std::to_string(data.MapNumber) + ": there is no map " + MapPath(data.MapNumber);
    for (size_t i = 0; i < data.players.size(); ++i)
        if (auto why = CheckPosition(data.players[i].position, "players[" + std::to_string(i) + "].position");
            !why.empty())
            return why;
    for (size_t i = 0; i < data.enemys.size(); ++i)
        if (auto why = CheckPosition(data.enemys[i].position, "enemys[" + std::to_string(i) + "].position");
            !why.empty())
            return why;
    return {};
}

std::optional<StageData> ParseStage(const std::string& text, const std::string& where, std::string* reason) {
    std::string why;
    std::optional<StageData> data = eng::RecordFromJson<StageData>(text, &why);
    // The check runs only on a decoded record, so a reason from the JSON step is not overwritten.
    if (data) why = CheckStageData(*data);
    if (why.empty()) return data;
    if (reason) *reason = where + ": " + why;
    return std::nullopt;
}

eng::Task<std::optional<StageData>> StageLoader::LoadStage(int stageNumber) {
    const std::string path = LevelPath(stageNumber);
    // Cleared before the first suspension, so lastFailure() does not show an earlier load's cause
    // while this one runs or after it succeeds.
    failure_ = {};
    std::optional<std::string> text = co_await eng::Resources::LoadTextAsync(path);
    if (!text) {
        // Missing and Malformed stay apart because StageManager shows a different popup for each.
        failure_ = {LoadFailure::Kind::Missing, "StageLoader: " + path + ": no such level file"};
        eng::Log::Error(failure_.reason);
        co_return std::nullopt;
    }
    std::string reason;
    std::optional<StageData> data = ParseStage(*text, path, &reason);
    if (!data) {
        failure_ = {LoadFailure::Kind::Malformed, "StageLoader: " + reason};
        eng::Log::Error(failure_.reason);
    }
    co_return data;
}

bool StageLoader::CreateStage(const StageData& stageData) {
    bool ok = true;
    const std::string mapPath = MapPath(stageData.MapNumber);
    if (eng::GameObject* tpl = eng::Resources::LoadPrefab(mapPath)) {
        eng::GameObject* map = eng::Instantiate(*tpl, eng::Vector3::zero, eng::Rotation::identity);
        if (eng::GameObject* ground = root_Ground.Get())
            map->transform().SetParent(&ground->transform(), true);
    } else {
        eng::Log::Error("StageLoader: the map " + mapPath + " could not be made");
        ok = false;
    }
    for (const PlayerData& p : stageData.players) {
        eng::GameObject* g = CreateObject(CreateType::PlayerAl, p.position);
        if (!g) {
            // A stone that fails does not end the loop: the rest are still built, and the false
            // result tells the caller.
            ok = false;
            continue;
        }
        if (eng::GameObject* root = root_Player.Get()) g->transform().SetParent(&root->transform(), true);
    }
    for (const EnemyData& e : stageData.enemys) {
        eng::GameObject* g = CreateObject(CreateType::EnemyAl, e.position);
        if (!g) {
            ok = false;
            continue;
        }
        if (eng::GameObject* root = root_Enemy.Get()) g->transform().SetParent(&root->transform(), true);
    }
    return ok;
}

eng::GameObject* StageLoader::CreateObject(CreateType _type, const eng::Vec3& position) {
    const std::string path = std::string("MapParts/") + CreateTypeName(_type);
    eng::GameObject* tpl = eng::Resources::LoadPrefab(path);
    if (!tpl) {
        eng::Log::Error("StageLoader: the stone model " + path + " is missing");
        return nullptr;
    }
    eng::GameObject* g = eng::Instantiate(*tpl, position, eng::Rotation::identity);
    g->transform().SetPosition(position);
    g->name = CreateTypeName(_type);
    return g;
}

}  // namespace Stage
