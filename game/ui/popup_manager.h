#pragma once
// The popup service: one modal message box at a time. A caller describes the popup in a PopupInfo,
// hands it to ShowPopup and learns through the listener which button the player pressed. A second
// ShowPopup while one is open is refused (logged), not queued. The service lives in the persistent
// scene Container; reach it through Instance. The engine's state dump shows the open popup under
// "popup" (title, content, button kinds and labels, whether it pauses), null while none is open.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "game/ui/popup.h"
#include "game/ui/popup_animator.h"
#include "game/ui/popup_info.h"

namespace Container::Popup {

class PopupManager : public eng::ComponentT<PopupManager> {
    SF_COMPONENT(PopupManager)
  public:
    /// The registered service, or nullptr. Set when created (replacing an earlier one), cleared when
    /// destroyed.
    static inline PopupManager* Instance = nullptr;

    /// The backdrop behind an open popup.
    eng::Handle<eng::GameObject> dim;
    /// The panel; when scene data leaves it empty, the first Popup among the children (inactive ones
    /// included), taken when the manager is created.
    eng::Handle<Container::Popup::Popup> popup;
    /// The panel's animator, taken from the panel's object when the manager is created.
    eng::Handle<PopupAnimator> obj_Animator;
    /// Played through the sound service when a popup opens (absent: silent).
    eng::AudioClip clip_open;
    /// The listener of the popup now open, or empty.
    PopupListener OnClosedPopupListener;

    template <class V>
    void Fields(V& v) {
        v("dim", dim);
        v("popup", popup);
        v("obj_Animator", obj_Animator);
        v("clip_open", clip_open);
    }

    /// For a mode's state dump: whether a popup is open and the panel's title and content.
    [[nodiscard]] eng::Json DumpBrief() const;
    /// True while a popup is open.
    [[nodiscard]] bool IsShowed() const;

    /// Opens the described popup; refused with a log line while one is open.
    void ShowPopup(const PopupInfo& info);
    /// A popup with this title and body, one Confirm button, no listener, no animation, no pause.
    void ShowPopup(const std::string& title, const std::string& contents);
    /// The same with an empty title.
    void ShowPopup(const std::string& contents);
    /// The menu a match opens from its menu button or the back key: Home / Replay / Quit. Closable: opened
    /// by accident, it lets the player back to the match, which never stopped behind it.
    void ShowMatchMenu(const std::string& title, const std::string& body, PopupListener listener);
    /// Closes the popup without calling the listener; the time scale goes back to 1.
    void HidePopup();
    /// The open popup was made closable (PopupInfo::Closable).
    [[nodiscard]] bool IsClosable() const;
    /// The back key's way out: a closable open popup closes as if its close button were pressed (the
    /// listener hears Close). Returns false, changing nothing, when no popup is open or it is not closable.
    bool Dismiss();
    /// A button of the popup was pressed: the listener hears `type` (the popup is still open while it
    /// runs), then the popup closes.
    virtual void OnClosePopup(PopupButtonType type);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Container::Popup
