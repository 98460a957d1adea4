#pragma once
// The runtime fixture (support/runtime_test.h) with the localization service, started when a test
// asks, on a device set to the language of its choosing: the ground the popup and loading services
// stand on. Needs the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/services/localization_manager.h"
#include "game/services/localization_platform.h"
#include "support/runtime_test.h"

namespace sftest {

class ServiceTest : public RuntimeTest {
  protected:
    using RuntimeTest::RuntimeTest;

    void SetUp() override {
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        RuntimeTest::SetUp();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
    }

    /// The localization service on a device set to `language`, started.
    void StartLocalization(const std::string& language) {
        Container::Localization::OverrideDeviceLanguage(language);
        eng::GameObject::Create("Localization")->AddComponent<Container::Localization::LocalizationManager>();
        Frames(1);
    }
};

}  // namespace sftest
