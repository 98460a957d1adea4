#pragma once
// The lobby's tips ticker: a one-line window under the start button in which the tips (tips_texts.h)
// roll by in random order, each in the device's language.
#include "engine/core/core.h"

namespace Container::UI {
class UIMessageScroller;
}

namespace Container::Shell {

/// Builds the ticker at the bottom of `canvas` (the lobby's canvas); returns its scroller.
Container::UI::UIMessageScroller* BuildTipsTicker(eng::GameObject* canvas);

}  // namespace Container::Shell
