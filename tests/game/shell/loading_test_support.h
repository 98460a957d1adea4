#pragma once
// The loading service on the shared service fixture (support/game/service_test.h), with the
// localization table when a test asks, as Container holds them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/shell/loading_common.h"
#include "game/shell/loading_manager.h"
#include "game/shell/loading_scene.h"
#include "game/shell/loading_service.h"
#include "support/game/service_test.h"

namespace loadingtest {

using namespace Container::Loading;

inline constexpr float kDt = sftest::kFrameDt;

class LoadingTest : public sftest::ServiceTest {
  protected:
    LoadingTest() : ServiceTest("loading_") {}

    /// The loading service, started.
    LoadingManager* StartService() {
        BuildLoadingService();
        Frames(1);
        return LoadingManager::Instance;
    }
};

/// A loading operation whose progress a test sets.
inline eng::AsyncOp Operation(float progress = 0) {
    auto op = std::make_shared<eng::AsyncOperation>();
    op->SetProgress(progress);
    return op;
}

}  // namespace loadingtest
