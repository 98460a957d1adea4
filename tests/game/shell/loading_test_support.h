#pragma once
// A fresh headless engine per test with the whole runtime and, when a test asks, the localization
// table and the loading service as Container holds them. Frames are 1/64 s (exact in binary).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_platform.h"
#include "game/shell/loading_common.h"
#include "game/shell/loading_manager.h"
#include "game/shell/loading_scene.h"
#include "game/shell/loading_service.h"

namespace loadingtest {

using namespace Container::Loading;

inline constexpr float kDt = 1.0f / 64.0f;

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::ClearLines();
        muted_ = eng::Log::SetMuted(true);
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   ("loading_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        eng::EngineDesc desc;
        desc.seed = 1;
        desc.dataDir = dataDir_.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
        eng::InstallRuntime(*engine);
    }
    void TearDown() override {
        engine.reset();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// The localization service on a device set to `language`, started.
    void StartLocalization(const std::string& language) {
        Container::Localization::OverrideDeviceLanguage(language);
        eng::GameObject::Create("Localization")->AddComponent<Container::Localization::LocalizationManager>();
        Frames(1);
    }
    /// The loading service, started.
    LoadingManager* StartService() {
        BuildLoadingService();
        Frames(1);
        return LoadingManager::Instance;
    }

    void Frames(int n) { engine->RunFrames(n, kDt); }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    std::unique_ptr<eng::Engine> engine;

private:
    std::filesystem::path dataDir_;
    bool muted_ = false;
};

/// A loading operation whose progress a test sets.
inline eng::AsyncOp Operation(float progress = 0) {
    auto op = std::make_shared<eng::AsyncOperation>();
    op->SetProgress(progress);
    return op;
}

}  // namespace loadingtest
