#pragma once
// A fresh engine per test, the game's resources, the device language and HTTP client of the test's
// choosing, and every log line kept for the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/game_texts.h"
#include "game/services/localization_check.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_platform.h"

/// Every key the game looks up, once each, in list order.
inline std::vector<std::string_view> GameKeys() {
    std::vector<std::string_view> keys;
    for (const auto& list : game::kTextKeyLists)
        for (std::string_view k : list.keys)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    return keys;
}
inline size_t GameKeyCount() { return GameKeys().size(); }
/// A whole export as the spreadsheet gives it: the three columns, every key the game looks up (its
/// English text "EN <key>"), a final line feed, then the extra rows given.
inline std::string FullExport(const std::string& extraRows = "") {
    std::string t = "Key\tKorean\tEnglish\n";
    for (std::string_view k : GameKeys())
        t += std::string(k) + "\t" + std::string(k) + "\tEN " + std::string(k) + "\n";
    return t + extraRows;
}

class LocalizationTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;
    using LocalizationManager = Container::Localization::LocalizationManager;

    void SetUp() override {
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        Container::Localization::UsePlatformServices(nullptr);
        Container::Localization::SetHttpGetter({});
        Container::Localization::SetRequiredKeys(game::kTextKeyLists);
        eng::Log::ClearLines();
        muted_ = eng::Log::SetMuted(true);
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   ("loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        eng::EngineDesc desc;
        desc.seed = 1;
        desc.dataDir = dataDir_.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
    }
    void TearDown() override {
        engine.reset();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        Container::Localization::UsePlatformServices(nullptr);
        Container::Localization::SetHttpGetter({});
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// A manager on its own object, started (one frame) on a device set to `language`.
    LocalizationManager* StartedManager(const std::string& language,
                                        const std::string& name = "Localization") {
        Container::Localization::OverrideDeviceLanguage(language);
        auto* m = eng::GameObject::Create(name)->AddComponent<LocalizationManager>();
        Frames(1);
        return m;
    }

    void Frames(int n) { engine->RunFrames(n, kDt); }

    std::unique_ptr<eng::Engine> engine;

  private:
    std::filesystem::path dataDir_;
    bool muted_ = false;
};
