/*
 * Gives each test its own engine and data folder. Process-wide game state is reset before the
 * engine is built, so nothing carries over from the previous test. Derived fixtures call this
 * SetUp before creating objects, then advance time in fixed steps through Frames or RunUntil.
 */
#pragma once
// A fresh engine per test with the game's process-wide state reset, as every match scene expects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/core/enum_manager.h"
#include "game/core/floor.h"
#include "game/core/game_state.h"
#include "game/core/register_game_core.h"

class CoreTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        GameState::ResetProcessState();
        EnumManager::ResetProcessState();
        Floor::onDieAl.Clear();
        RegisterGameCoreTypes();
        eng::Log::ClearLines();
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   ("core_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        eng::EngineDesc desc;
        desc.seed = seed;
        desc.dataDir = dataDir_.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
    }
    void TearDown() override {
        // The engine goes first, while the event and the data folder its objects may still use
        // exist.
        engine.reset();
        Floor::onDieAl.Clear();
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void Frames(int n) { engine->RunFrames(n, kDt); }
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
        return engine->RunUntil(pred, maxSeconds, kDt);
    }

    // Read during SetUp, so a different seed must be set before that runs.
    uint64_t seed = 7;
    std::unique_ptr<eng::Engine> engine;

  private:
    std::filesystem::path dataDir_;
};
