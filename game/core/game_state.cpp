/*
 * Keeps match settings and both sides' stone positions in statics, so they survive the holder
 * component. CreateArray sizes the lists, AddPos fills them through one slot counter per side, and
 * GetPos reads them or makes defaults when no list exists. CreateArray leaves the counters alone,
 * so Init or ClearArray has to run before a refill starts at slot 0.
 */
#include "game/core/game_state.h"

#include <string>

GameState* GameState::Instance() {
    // dynamic_cast: an id from an earlier engine context may name some other object now.
    if (auto* g = dynamic_cast<GameState*>(eng::ResolveHandle(instance))) return g;
    eng::GameObject* holder = eng::GameObject::Create("GameState");
    auto* state = holder->AddComponent<GameState>();
    instance = state->id();
    return state;
}

void GameState::OnDestroy() {
    if (instance == id()) instance = {};
}

void GameState::Init() {
    index_1ps = 0;
    index_2ps = 0;
}

void GameState::ClearArray() {
    index_1ps = 0;
    index_2ps = 0;
}

void GameState::CreateArray() {
    // A count of zero gives empty lists, which still exist for GetPos, so it makes no defaults
    // then.
    size_t n = totalAlCnt > 0 ? static_cast<size_t>(totalAlCnt) : 0;
    posList_1ps = std::vector<eng::Vec3>(n, eng::Vector3::zero);
    posList_2ps = std::vector<eng::Vec3>(n, eng::Vector3::zero);
}

void GameState::AddPos(const eng::Vec3& pos, bool is1ps) {
    auto& list = is1ps ? posList_1ps : posList_2ps;
    int& index = is1ps ? index_1ps : index_2ps;
    // With lists of 5, slots 0 to 4 are filled; a sixth call finds index 5 equal to the size and
    // is refused.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) {
        eng::Log::Warning(std::string("GameState: AddPos refused, side ") + (is1ps ? "1" : "2") +
                          " has no free slot");
        return;
    }
    (*list)[static_cast<size_t>(index)] = pos;
    ++index;
}

std::optional<eng::Vec3> GameState::GetPos(int index, bool is1ps) {
    // Testing side 1's list is enough for both sides, since CreateArray makes the two together.
    // Making defaults also overwrites totalAlCnt with 5.
    if (!posList_1ps) {
        totalAlCnt = 5;
        CreateArray();
        // Spaced like the computer's stones and on side 1's own half, clear of the computer's (which
        // start at z 0.5 or more): no stone may start lying on another.
        std::vector<eng::Vec3>& list = *posList_1ps;
        for (size_t i = 0; i < list.size(); ++i) {
            eng::Vec3 p{};
            for (int draw = 0; draw < kMaxDefaultDraws; ++draw) {
                // Two separate draws, x first.
                const float x = eng::Rand::Range(kDefaultXMin, kDefaultXMax);
                const float z = eng::Rand::Range(kDefaultZFar, kDefaultZNear);
                p = eng::Vec3(x, kDefaultY, z);
                bool free = true;
                // Compares only with positions already settled, on x and z, since all share one
                // height.
                for (size_t j = 0; j < i && free; ++j)
                    free = glm::length(glm::vec2(list[j].x - x, list[j].z - z)) >= kDefaultSpacing;
                if (free) break;
            }
            list[i] = p;
        }
    }
    const auto& list = is1ps ? posList_1ps : posList_2ps;
    if (!list || index < 0 || index >= static_cast<int>(list->size())) {
        eng::Log::Warning("GameState: GetPos index " + std::to_string(index) + " is outside side " +
                          (is1ps ? "1" : "2") + "'s list");
        return std::nullopt;
    }
    return (*list)[static_cast<size_t>(index)];
}

void GameState::ResetProcessState() {
    // Forgets the holder without destroying it.
    instance = {};
    comLevel = 3;
    comMaster = false;
    totalAlCnt = 0;
    posList_1ps.reset();
    posList_2ps.reset();
    index_1ps = 0;
    index_2ps = 0;
    curAlObj.Reset();
}
