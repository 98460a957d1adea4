/*
 * Switches a waiting overlay's content on and off and turns loading types into text. Subclasses
 * can extend showing and hiding, and use the result of ShowLoading to learn whether content
 * exists.
 */
#include "game/shell/loading.h"

namespace Container::Loading {

std::string ToString(LoadingType type) {
    switch (type) {
        case LoadingType::None:
            return "None";
        case LoadingType::Common:
            return "Common";
        case LoadingType::Scene:
            return "Scene";
    }
    // A value without a case above becomes its number, so 7 gives "7".
    return std::to_string(static_cast<int>(type));
}

bool Loading::IsShown() const {
    const eng::GameObject* root = gbj_root.Get();
    // This reads the content's own switch, regardless of inactive parents.
    return root && root->activeSelf();
}

bool Loading::ShowLoading(eng::AsyncOp) {
    eng::GameObject* root = gbj_root.Get();
    if (!root) {
        eng::Log::Warning("showLoading: gbj_root is null");
        return false;
    }
    root->SetActive(true);
    return true;
}

void Loading::HideLoading() {
    // An overlay without content has nothing to hide; its routines still end.
    if (eng::GameObject* root = gbj_root.Get()) root->SetActive(false);
    StopAllCoroutines();
}

}  // namespace Container::Loading
