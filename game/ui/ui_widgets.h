#pragma once
// The small shared widgets: the banner (Common::UISlideMenu), UIButton, UIGroup, UIText and UISlider.
#include "game/ui/slide_menu.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_group.h"
#include "game/ui/ui_slider.h"
#include "game/ui/ui_text.h"

namespace Container::UI {

/// Registers the widget components under their names, for prefab files. Safe to call again.
void RegisterWidgetTypes();

}  // namespace Container::UI
