#pragma once
// The popup panel: title, body and a row of buttons cloned from a template, one per entry of the
// popup's button list, labelled and coloured from the button table. The panel is open exactly while
// its own object is active. A panel with a Popup always carries a PopupAnimator (AddTo adds both; a
// Popup added alone adds its animator when it wakes).
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_types.h"

namespace Container::Popup {

class Popup : public eng::ComponentT<Popup> {
    SF_COMPONENT(Popup)
  public:
    /// Shows the title.
    eng::Handle<eng::Text> txt_title;
    /// Shows the body.
    eng::Handle<eng::Text> txt_content;
    /// The button row; created buttons become its children.
    eng::Handle<eng::RectTransform> root_button;
    /// Cloned for every button; carries a PopupButton. Must lie outside the row (closing removes every
    /// popup button under the row).
    eng::Handle<eng::GameObject> basic_PopupButton;
    /// Label key and colour per button kind.
    PopupInfoDictionary dic_popupButtonInfo;
    /// The round close button, shown only for a closable popup; a PopupButton of kind Close outside the
    /// button row (may be absent).
    eng::Handle<eng::GameObject> btn_Close;

    template <class V>
    void Fields(V& v) {
        v("txt_title", txt_title);
        v("txt_content", txt_content);
        v("root_button", root_button);
        v("basic_PopupButton", basic_PopupButton);
        v("dic_popupButtonInfo", dic_popupButtonInfo);
        v("btn_Close", btn_Close);
    }

    /// Adds a Popup and its PopupAnimator to `panel`; returns the Popup.
    static Popup* AddTo(eng::GameObject& panel);

    /// True while the panel's own object is active.
    [[nodiscard]] bool IsShow() const;
    /// The open popup may be dismissed (its close button is shown).
    [[nodiscard]] bool IsClosable() const { return closable_; }
    /// Fills title, body and buttons (absent buttons: none); shows the close button for a closable popup.
    void OnInitialize(const PopupInfo& info);
    void Show();
    /// Removes the buttons at once, then deactivates the panel.
    void Hide();
    /// Appends one button per entry, in order, to the row.
    virtual void SetButtons(const std::vector<PopupButtonType>& btns);

    void Awake() override;

  private:
    bool closable_ = false;
};

}  // namespace Container::Popup
