#pragma once
// The lobby's tips ticker: a one-line window under the start button in which the tips (tips_texts.h)
// roll by in random order, each in the device's language.
#include "engine/core/core.h"
#include "engine/ui/ui_factory.h"

namespace Container::UI {
class UIMessageScroller;
}

namespace Container::Shell {

/// The ticker's place in the lobby: a line under the start button.
eng::RectDesc TipsTickerPlace();
/// Builds the ticker over `rect` of `canvas`; returns its scroller.
Container::UI::UIMessageScroller* BuildTipsTicker(eng::GameObject* canvas,
                                                  const eng::RectDesc& rect = TipsTickerPlace());

}  // namespace Container::Shell
