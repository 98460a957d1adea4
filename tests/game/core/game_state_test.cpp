/*
 * Checks match state kept in two places: static values such as the level, the stone count and the
 * two position lists, which outlive a scene, and flags on a holder object that is lost with its
 * scene. The position tests follow one path: the count sets the size, CreateArray makes both
 * lists, AddPos fills a side's next free slot, and GetPos reads a slot. A GetPos with no list yet
 * makes random defaults instead, so the order of calls decides what a test sees.
 */
#include "game/core/game_state.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "game/core/enum_manager.h"

namespace {

using GameStateTest = CoreTest;

TEST_F(GameStateTest, ProcessWideValuesStartAtTheirDefaults) {
    EXPECT_EQ(GameState::ComLevel(), 3);
    EXPECT_EQ(GameState::TotalAlCnt(), 0);
    EXPECT_FALSE(GameState::PosList1ps().has_value());
    EXPECT_FALSE(GameState::PosList2ps().has_value());
    EXPECT_EQ(GameState::CurAlObj(), nullptr);
    EXPECT_EQ(EnumManager::playerMode, EnumManager::PlayerMode::ePvsCom);
    EXPECT_EQ(EnumManager::eMap, EnumManager::Map::eBaduk);
    EXPECT_EQ(EnumManager::playerAutority, EnumManager::PlayerAutority::eWait);
    EXPECT_EQ(EnumManager::computerAutority, EnumManager::ComputerAutority::eWait);
}

TEST_F(GameStateTest, InstanceIsCreatedOnFirstUseAndReused) {
    GameState* a = GameState::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GameState::Instance(), a);
    EXPECT_TRUE(a->IsComAlInit());
    EXPECT_TRUE(a->IsCameraNav());
}

TEST_F(GameStateTest, HolderLostWithItsSceneIsRecreatedWithFreshFlagsButKeptValues) {
    eng::SceneManager::Register("Match", [](eng::Scene&) {});
    auto load = eng::SceneManager::LoadSceneAsync("Match");
    ASSERT_TRUE(RunUntil([&] { return load->isDone(); }, 2.0f));

    GameState* first = GameState::Instance();
    // Ties the holder to the scene unloaded below; a holder living elsewhere would survive the
    // unload and the test would show nothing.
    EXPECT_EQ(first->gameObject()->sceneId(), eng::SceneManager::GetActiveScene().id);
    // Both flags leave their starting value of true, so finding them true later proves a new
    // holder.
    first->SetIsComAlInit(false);
    first->SetIsCameraNav(false);
    GameState::SetComLevel(5);
    GameState::SetTotalAlCnt(2);
    GameState::CreateArray();
    GameState::AddPos({1, 2, 3}, true);

    auto unload = eng::SceneManager::UnloadSceneAsync("Match");
    ASSERT_TRUE(RunUntil([&] { return unload->isDone(); }, 2.0f));
    Frames(1);

    GameState* second = GameState::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsComAlInit());
    EXPECT_TRUE(second->IsCameraNav());
    EXPECT_EQ(GameState::ComLevel(), 5);
    EXPECT_EQ(GameState::TotalAlCnt(), 2);
    ASSERT_TRUE(GameState::GetPos(0, true).has_value());
    EXPECT_EQ(*GameState::GetPos(0, true), eng::Vec3(1, 2, 3));
}

TEST_F(GameStateTest, AddPosFillsSlotsInOrderAndRefusesPastTheEnd) {
    GameState::SetTotalAlCnt(3);
    GameState::CreateArray();
    GameState::Init();
    // Puts x = 1, 2, 3 into slots 0, 1, 2; none is zero, so a filled slot cannot be mistaken for
    // an untouched one.
    for (int i = 0; i < 3; ++i) GameState::AddPos(eng::Vec3(static_cast<float>(i + 1), 0, 0), true);
    EXPECT_EQ(GameState::Index1ps(), 3);
    bool muted = eng::Log::SetMuted(true);
    GameState::AddPos(eng::Vec3(99, 0, 0), true);
    eng::Log::SetMuted(muted);
    EXPECT_EQ(GameState::Index1ps(), 3) << "the counter does not move on a refused AddPos";
    const auto& list = *GameState::PosList1ps();
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list[static_cast<size_t>(i)].x, static_cast<float>(i + 1));
    EXPECT_EQ(GameState::Index2ps(), 0) << "side 2 is untouched";
    EXPECT_EQ(*GameState::GetPos(0, false), eng::Vector3::zero);
}

TEST_F(GameStateTest, AddPosBeforeAnyListExistsIsRefused) {
    bool muted = eng::Log::SetMuted(true);
    GameState::AddPos({1, 1, 1}, false);
    eng::Log::SetMuted(muted);
    EXPECT_EQ(GameState::Index2ps(), 0);
    EXPECT_FALSE(GameState::PosList2ps().has_value());
}

TEST_F(GameStateTest, InitAndClearArrayRewindTheCountersButKeepThePositions) {
    // Both functions must pass the same steps. The first pass ends with side 1's counter at 1, so
    // the lists and counters are set up afresh before the second.
    for (auto rewind : {&GameState::Init, &GameState::ClearArray}) {
        GameState::SetTotalAlCnt(2);
        GameState::CreateArray();
        GameState::Init();
        GameState::AddPos({4, 0, 4}, true);
        GameState::AddPos({5, 0, 5}, false);
        rewind();
        EXPECT_EQ(GameState::Index1ps(), 0);
        EXPECT_EQ(GameState::Index2ps(), 0);
        EXPECT_EQ(*GameState::GetPos(0, true), eng::Vec3(4, 0, 4));
        EXPECT_EQ(*GameState::GetPos(0, false), eng::Vec3(5, 0, 5));
        GameState::AddPos({6, 0, 6}, true);
        EXPECT_EQ(*GameState::GetPos(0, true), eng::Vec3(6, 0, 6)) << "the next AddPos overwrites slot 0";
    }
}

TEST_F(GameStateTest, GetPosBeforeAnyPlacementMakesFiveRandomPositionsForSideOne) {
    // This read also writes: it sets the stone count to 5 and creates both lists, random for side
    // 1 and zero vectors for side 2.
    auto p = GameState::GetPos(0, true);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(GameState::TotalAlCnt(), 5);
    ASSERT_EQ(GameState::PosList1ps()->size(), 5u);
    for (const auto& q : *GameState::PosList1ps()) {
        EXPECT_FLOAT_EQ(q.y, 2.0f);
        EXPECT_GE(q.x, -4.0f);
        EXPECT_LE(q.x, 4.0f);
        EXPECT_GE(q.z, -4.0f);
        EXPECT_LE(q.z, -0.5f) << "clear of the computer's stones, which start at z 0.5 or more";
    }
    EXPECT_EQ(*GameState::GetPos(0, false), eng::Vector3::zero);
    EXPECT_EQ(GameState::PosList2ps()->size(), 5u);
}

TEST_F(GameStateTest, DefaultPositionsDrawXThenZFromTheEngineGenerator) {
    // A second generator with the same seed predicts the position, provided nothing else draws
    // from the engine's generator before GetPos does.
    eng::Random reference(seed);
    auto p = GameState::GetPos(0, true);
    ASSERT_TRUE(p.has_value());
    // x and z are drawn in separate statements because the order of evaluating constructor
    // arguments is unspecified, and a swapped order would give other numbers.
    float x = reference.Range(-4.0f, 4.0f);
    float z = reference.Range(-4.0f, -0.5f);
    EXPECT_EQ(*p, eng::Vec3(x, 2.0f, z));
}

// The five default stones are dropped where they are drawn: two closer than a stone's width would start
// one on the other. They keep the computer's spacing, whatever the seed.
TEST_F(GameStateTest, DefaultPositionsKeepTheComputersSpacingForEverySeed) {
    int redrawn = 0;
    for (uint64_t s = 1; s <= 300; ++s) {
        // Without this the list drawn for the previous seed would still be there and GetPos would
        // draw nothing new.
        GameState::ResetProcessState();
        engine->random().Seed(s);
        ASSERT_TRUE(GameState::GetPos(0, true).has_value());
        const auto& list = *GameState::PosList1ps();
        eng::Random plain(s);
        for (size_t i = 0; i < list.size(); ++i) {
            const float x = plain.Range(-4.0f, 4.0f), z = plain.Range(-4.0f, -0.5f);
            // Counts stones that differ from an unfiltered sequence, not the extra draws: once
            // stone 2 is redrawn, stones 3 and 4 come from later numbers too and normally count as
            // well.
            redrawn += list[i] != eng::Vec3(x, 2.0f, z);
            for (size_t j = 0; j < i; ++j) {
                const float apart = glm::length(glm::vec2(list[i].x - list[j].x, list[i].z - list[j].z));
                EXPECT_GE(apart, GameState::kDefaultSpacing)
                    << "seed " << s << ": stones " << j << " and " << i;
            }
        }
    }
    EXPECT_GT(redrawn, 0) << "no seed needed a second draw: the test shows nothing";
}

TEST_F(GameStateTest, GetPosOutsideTheListIsAbsent) {
    // The lists must exist first, or GetPos would make its five defaults and index 2 would be
    // valid.
    GameState::SetTotalAlCnt(2);
    GameState::CreateArray();
    bool muted = eng::Log::SetMuted(true);
    EXPECT_FALSE(GameState::GetPos(2, true).has_value());
    EXPECT_FALSE(GameState::GetPos(-1, false).has_value());
    eng::Log::SetMuted(muted);
    EXPECT_TRUE(GameState::GetPos(1, false).has_value());
}

TEST_F(GameStateTest, CreateArrayReplacesBothListsWithZeroVectors) {
    // Slot 0 is given a non-zero value first, so growing from one slot to four would show a list
    // that was resized in place instead of replaced.
    GameState::SetTotalAlCnt(1);
    GameState::CreateArray();
    GameState::AddPos({7, 7, 7}, true);
    GameState::SetTotalAlCnt(4);
    GameState::CreateArray();
    ASSERT_EQ(GameState::PosList1ps()->size(), 4u);
    ASSERT_EQ(GameState::PosList2ps()->size(), 4u);
    for (const auto& q : *GameState::PosList1ps()) EXPECT_EQ(q, eng::Vector3::zero);
}

}  // namespace
