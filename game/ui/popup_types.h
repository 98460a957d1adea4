#pragma once
// The value types of the popup service: the button kinds a caller lists, the entrance animations, the
// listener that learns which button closed a popup, and the button table (label key and colour per
// kind) that the popup's scene data fills.
#include <functional>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/ui/serializable_dictionary.h"

namespace Container::Popup {

/// The buttons of a popup, by kind; the listener receives the kind of the pressed one.
enum class PopupButtonType {
    None = 0,
    Yes = 1,
    No = 2,
    Confirm = 3,
    Close = 4,
    RePlay = 5,
    GoHome = 6,
    FinishGame = 7,
    Start = 8,
    Next = 9,
    Reward = 10,
};

/// The entrance animation of a popup's panel.
enum class PopupAnimationType {
    None = 0,         ///< shown as it is
    Alpha = 1,        ///< fades in
    Scale = 2,        ///< grows from small
    LeftToRight = 3,  ///< slides in from the left edge
    TopToBottom = 4,  ///< slides down from the top edge
};

/// Told which button closed the popup.
using PopupListener = std::function<void(PopupButtonType)>;

/// "Yes", "GoHome", ...; the number for a value outside the enumeration.
std::string ToString(PopupButtonType type);
std::string ToString(PopupAnimationType type);

}  // namespace Container::Popup

/// One row of the popup's button table.
struct PopupButtonInfo {
    /// Localization key of the label (the Korean text).
    std::string str_name;
    /// Colour of the button's background image (r, g, b, a in 0..1).
    eng::Color color_button{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("str_name", str_name);
        v("color_button", color_button);
    }
};

/// The button table as scene data stores it.
class PopupInfoDictionary
    : public SerializableDictionary<Container::Popup::PopupButtonType, PopupButtonInfo> {
  public:
    using SerializableDictionary::SerializableDictionary;
};
