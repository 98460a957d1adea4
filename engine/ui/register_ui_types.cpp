// Registration of the UI component types for prefab files.
#include "engine/ui/ui.h"

namespace eng {

// Registers the UI component types one by one by class, so a new component has to be added to this
// list to be registered here. Selectable has its own entry beside Button and Toggle, since a plain
// Selectable works as a component too.
void RegisterUiTypes() {
    ComponentTypes::Register<Canvas>();
    ComponentTypes::Register<RectTransform>();
    ComponentTypes::Register<UiImage>();
    ComponentTypes::Register<RawImage>();
    ComponentTypes::Register<Text>();
    ComponentTypes::Register<Selectable>();
    ComponentTypes::Register<Button>();
    ComponentTypes::Register<Toggle>();
    ComponentTypes::Register<ToggleGroup>();
    ComponentTypes::Register<ScrollView>();
    ComponentTypes::Register<RectMask>();
    ComponentTypes::Register<OpacityGroup>();
    ComponentTypes::Register<HorizontalLayoutGroup>();
    ComponentTypes::Register<VerticalLayoutGroup>();
    ComponentTypes::Register<GridLayoutGroup>();
    ComponentTypes::Register<LayoutElement>();
    ComponentTypes::Register<ContentSizeFitter>();
}

}  // namespace eng
