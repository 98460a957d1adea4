#pragma once
// A fresh headless engine per test with the whole runtime (scripted input, silent audio, tweens, UI,
// the render subsystem without GL unless a fixture hands it a renderer), its settings in a folder of
// the test's own, and the log muted and cleared. Frames are 1/64 s (exact in binary), so tween times
// and input steps fall on known frames. Engine only.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/core.h"
#include "engine/runtime/runtime.h"

namespace sftest {

inline constexpr float kFrameDt = 1.0f / 64.0f;

class RuntimeTest : public ::testing::Test {
  protected:
    /// `dirPrefix` starts the name of the test's data folder; the rest names the test.
    explicit RuntimeTest(std::string dirPrefix) : dirPrefix_(std::move(dirPrefix)) {}

    void SetUp() override {
        eng::Log::ClearLines();
        muted_ = eng::Log::SetMuted(true);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   (dirPrefix_ + info->test_suite_name() + "_" + info->name());
        eng::EngineDesc desc;
        desc.seed = 1;
        desc.dataDir = dataDir_.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
        eng::InstallRuntime(*engine, runtime);
    }
    void TearDown() override {
        engine.reset();
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// A fresh engine, for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    void Frames(int n = 1) { engine->RunFrames(n, kFrameDt); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrameDt + 0.5f)); }

    /// What SetUp installs; a fixture that draws sets the renderer before it runs.
    eng::RuntimeDesc runtime;
    std::unique_ptr<eng::Engine> engine;

  private:
    std::string dirPrefix_;
    std::filesystem::path dataDir_;
    bool muted_ = false;
};

}  // namespace sftest
