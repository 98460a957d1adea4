#include "game/shell/loading_common.h"

#include <memory>

namespace Container::Loading {

bool LoadingCommon::ShowLoading(eng::AsyncOp operation) {
    if (!Loading::ShowLoading(std::move(operation))) return false;
    eng::RectTransform* icon = rTrm_loading.Get();
    if (!icon) return true;
    // Showing again restarts the turn from the current angle; a second turn running beside the first
    // would outlive HideLoading, which stops only the newest.
    eng::Tweens::Kill(spin_);
    auto start = std::make_shared<eng::Quat>(eng::Rotation::identity);
    eng::Transform* t = &icon->transform();
    spin_ = eng::Tweens::Custom([start, t] { *start = t->localRotation; },
                                [start, t](float e) {
                                    // About the screen-facing axis; negative angles turn clockwise.
                                    t->localRotation =
                                        *start * eng::Rotation::AngleAxis(-360.0f * e, eng::Vector3::forward);
                                },
                                {.duration = 1.0f,
                                 .ease = eng::Ease::Linear,
                                 .unscaledTime = true,
                                 .loops = -1,
                                 .loopType = eng::LoopType::Restart},
                                icon->gameObject());
    return true;
}

void LoadingCommon::HideLoading() {
    Loading::HideLoading();
    if (spin_) eng::Tweens::Kill(spin_);
    spin_.Reset();
}

}  // namespace Container::Loading
