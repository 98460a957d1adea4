/*
 * Polls two keys in each update and, while a process-wide flag is on, starts a rewarded video or a
 * scene change. The flag starts from the build type and can be set or reset at run time.
 */
#include "game/shell/shell_debug_keys.h"

#include "engine/input/input_system.h"
#include "game/services/ad_manager.h"
#include "game/shell/scene_loader.h"

namespace Container::Shell {
namespace {
#ifdef STONEFLICK_DEV_BUILD
constexpr bool kBuildDefault = true;
#else
constexpr bool kBuildDefault = false;
#endif
// Returns a reference to the one static flag, so the reader, the setter and the reset share it.
bool& DevKeys() {
    static bool on = kBuildDefault;
    return on;
}
}  // namespace

bool DevelopmentKeys() { return DevKeys(); }
void SetDevelopmentKeys(bool on) { DevKeys() = on; }
void ResetDevelopmentKeys() { DevKeys() = kBuildDefault; }

void ShellDebugKeys::Update() {
    if (!DevelopmentKeys()) return;
    if (eng::Input::GetKeyDown(eng::Key::F7)) {
        // Without an ad manager the key does nothing.
        if (auto* ads = Container::Ads::AdManager::Instance())
            ads->ShowRewardVideo(Container::Ads::Advertiser::Admob, [](Container::Ads::AdResultType r) {
                eng::Log::Info(std::string("ShellDebugKeys: rewarded video result ") +
                               std::string(Container::Ads::AdResultName(r)));
            });
    }
    if (eng::Input::GetKeyDown(eng::Key::F8)) {
        if (auto* loader = Container::SceneManageMent::SceneLoader::Instance())
            loader->LoadScene(Container::SceneManageMent::SceneType::AlPvP_Robby);
    }
}

}  // namespace Container::Shell
