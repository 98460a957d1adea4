/*
 * Works out how many pixels one canvas unit covers and enters the canvas in the UI system on
 * enable, taking it out on disable. ComputeScale stores nothing: it depends only on the settings
 * and the size passed in.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace eng {

float Canvas::ComputeScale(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A zero side would divide by zero below or give a scale of 0.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (matchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps the scale symmetric: doubling one side counts like halving the other.
    const float w = Mathf::Clamp01(matchWidthOrHeight);
    // With sx = 2, sy = 0.5 and w = 0.5 the logs cancel and the scale is 1; a plain average would
    // give 1.25.
    return std::exp2(std::log2(sx) * (1 - w) + std::log2(sy) * w);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Find())
        ui->AddCanvas(*this);
    else
        Log::Error("ui.no_system: canvas '" + gameObject()->name +
                   "' needs InstallUi(engine) first; it stays blank");
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(*this);
}

}  // namespace eng
