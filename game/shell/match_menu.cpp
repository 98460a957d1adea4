/*
 * Turns the buttons shared by the modes into a scene change or a quit, and tells the caller
 * through the result whether the press was one of them.
 */
#include "game/shell/match_menu.h"

#include <string>

#include "engine/core/core.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_loader.h"

namespace Container::Shell {

using Popup::PopupButtonType;
using SceneManageMent::SceneType;

void OpenScene(SceneType scene, const char* who) {
    if (auto* loader = SceneManageMent::SceneLoader::Instance())
        loader->LoadScene(scene);
    else
        eng::Log::Error(std::string(who) + ": no scene loader for " +
                        std::string(SceneManageMent::SceneName(scene)));
}

bool OnMatchMenuButton(PopupButtonType type, SceneType again, const char* who) {
    switch (type) {
        case PopupButtonType::RePlay:
            OpenScene(again, who);
            // True means the button was recognised, not that a scene opened: without a loader
            // OpenScene only logs, and the caller still gets true.
            return true;
        case PopupButtonType::GoHome:
            OpenScene(SceneType::AlPvP_Robby, who);
            return true;
        case PopupButtonType::FinishGame:
            App::Quit();
            return true;
        default:
            return false;
    }
}

}  // namespace Container::Shell
