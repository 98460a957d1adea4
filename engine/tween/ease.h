#pragma once
// Easing curves: progress t in [0, 1] to eased progress (which may leave [0, 1] for Back and Elastic).
#include <optional>
#include <string_view>

namespace eng {

/// The curves a tween or a keyframe can follow. Linear is the default everywhere.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

/// Eased progress for t (clamped to [0, 1]): 0 at t = 0 and 1 at t = 1 for every curve.
[[nodiscard]] float Evaluate(Ease ease, float t);
/// "Linear", "InOutSine", ...
[[nodiscard]] std::string_view EaseName(Ease ease);
/// The curve of a name as EaseName writes it; absent for an unknown name.
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace eng
