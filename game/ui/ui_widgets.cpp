/*
 * Gathers the component registrations of the shared widgets into one call; the message ticker and
 * the table view bring their own register functions, which are called last.
 */
#include "game/ui/ui_widgets.h"

#include "game/ui/table_view_sample.h"
#include "game/ui/ui_drag_behaviour.h"
#include "game/ui/ui_message_scroller.h"

namespace Container::UI {

void RegisterWidgetTypes() {
    eng::ComponentTypes::Register<Common::UISlideMenu>();
    eng::ComponentTypes::Register<UIButton>();
    eng::ComponentTypes::Register<UIGroup>();
    eng::ComponentTypes::Register<UIText>();
    eng::ComponentTypes::Register<UISlider>();
    eng::ComponentTypes::Register<UIDragBehaviour>();
    eng::ComponentTypes::Register<UIDropzone>();
    RegisterMessageScrollerTypes();
    RegisterTableViewTypes();
}

}  // namespace Container::UI
