#include "game/ui/ui_widgets.h"

namespace Container::UI {

void RegisterWidgetTypes() {
    eng::ComponentTypes::Register<Common::UISlideMenu>();
    eng::ComponentTypes::Register<UIButton>();
    eng::ComponentTypes::Register<UIGroup>();
    eng::ComponentTypes::Register<UIText>();
    eng::ComponentTypes::Register<UISlider>();
}

}  // namespace Container::UI
