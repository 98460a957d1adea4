/*
 * Opens, closes and reports on the one popup panel. ShowPopup fills the panel, stores the
 * listener, switches on backdrop and panel and starts the entrance; a button press or Dismiss
 * comes back through OnClosePopup, which runs the listener and then HidePopup. The panel itself
 * holds the open state: IsShowed and IsClosable ask it, so a missing panel reads as closed.
 */
#include "game/ui/popup_manager.h"

#include "game/services/sound_player.h"
#include "game/ui/popup_button.h"

namespace Container::Popup {
namespace {

// The open popup for the automation driver's state dump: null while none is open.
eng::Json DumpOpenPopup() {
    // Looked up at each dump, so the section registered in Awake follows a replacement manager and
    // gives null once the registered one is destroyed.
    const PopupManager* m = PopupManager::Instance;
    if (!m || !m->IsShowed()) return eng::Json();
    // IsShowed is true only with a live panel, so the handle can be dereferenced here.
    const Container::Popup::Popup& panel = *m->popup.Get();
    eng::Json buttons = eng::Json::array();
    eng::Json labels = eng::Json::array();
    if (const eng::RectTransform* row = panel.root_button.Get()) {
        for (const PopupButton* b : row->gameObject()->GetComponentsInChildren<PopupButton>(true)) {
            buttons.push_back(ToString(b->Type()));
            labels.push_back(b->Name());
        }
    }
    // "paused" is read from the global time scale, so it is also true when something other than
    // this popup has set it to 0.
    return eng::Json{{"title", panel.txt_title ? panel.txt_title->text : std::string()},
                     {"content", panel.txt_content ? panel.txt_content->text : std::string()},
                     {"buttons", buttons},
                     {"labels", labels},
                     {"paused", eng::Time::timeScale() == 0.0f},
                     {"closable", m->IsClosable()}};
}

}  // namespace

void PopupManager::Awake() {
    Instance = this;
    eng::Engine::Current().AddDumpSection("popup", DumpOpenPopup);
    if (!popup)
        popup = eng::Handle<Container::Popup::Popup>(
            gameObject()->GetComponentInChildren<Container::Popup::Popup>(true));
    if (Container::Popup::Popup* panel = popup.Get()) {
        auto* animator = panel->gameObject()->GetComponent<PopupAnimator>();
        // The panel may still be asleep, its Popup not yet having added the animator.
        if (!animator) animator = panel->gameObject()->AddComponent<PopupAnimator>();
        // Replaces whatever scene data put in obj_Animator: the animator always comes from the
        // panel's own object.
        obj_Animator = eng::Handle<PopupAnimator>(animator);
    } else {
        eng::Log::Error("PopupManager: no Popup under '" + gameObject()->name + "'; popups cannot open");
    }
}

void PopupManager::OnDestroy() {
    // A newer manager may have replaced this one; it stays registered.
    if (Instance == this) Instance = nullptr;
}

bool PopupManager::IsShowed() const {
    const Container::Popup::Popup* panel = popup.Get();
    return panel && panel->IsShow();
}

void PopupManager::ShowPopup(const PopupInfo& info) {
    Container::Popup::Popup* panel = popup.Get();
    if (!panel) {
        eng::Log::Error("PopupManager: no popup panel; the popup is not shown");
        return;
    }
    if (panel->IsShow()) {
        eng::Log::Warning("popup이 show 되어 있는 상태!!");
        return;
    }
    // Comes after both refusals, so a popup that is not shown cannot leave the game frozen.
    if (info.PauseScene()) eng::Time::SetTimeScale(0);
    panel->OnInitialize(info);
    // Assigned even when empty, so a listener left from an earlier popup cannot hear this one.
    OnClosedPopupListener = info.Listener();
    if (eng::GameObject* backdrop = dim.Get()) backdrop->SetActive(true);
    panel->Show();
    // Runs for a None entrance as well: startAnimation then still ends a tween left from an
    // earlier popup.
    if (PopupAnimator* animator = obj_Animator.Get()) animator->startAnimation(info.Animation());
    if (clip_open)
        if (auto* sound = Sound::SoundPlayer::Instance) sound->PlaySound(clip_open);
}

void PopupManager::ShowPopup(const std::string& title, const std::string& contents) {
    ShowPopup(PopupInfo::Builder()
                  .SetTitle(title)
                  .SetContent(contents)
                  .SetButtons({PopupButtonType::Confirm})
                  .SetListener(nullptr)
                  .SetAnimation(PopupAnimationType::None)
                  .SetPauseScene(false)
                  .Build());
}

void PopupManager::ShowPopup(const std::string& contents) { ShowPopup(std::string(), contents); }

void PopupManager::HidePopup() {
    // Set to 1 whether or not this popup paused the game; a different time scale from before the
    // popup is not restored.
    eng::Time::SetTimeScale(1);
    if (eng::GameObject* backdrop = dim.Get()) backdrop->SetActive(false);
    if (Container::Popup::Popup* panel = popup.Get()) panel->Hide();
}

bool PopupManager::IsClosable() const {
    const Container::Popup::Popup* panel = popup.Get();
    return panel && panel->IsShow() && panel->IsClosable();
}

// Title and content are the panel's current label texts and are given while it is closed too, so
// read them together with "open". A missing label leaves its key out.
eng::Json PopupManager::DumpBrief() const {
    eng::Json p;
    p["open"] = IsShowed();
    if (const Container::Popup::Popup* panel = popup.Get()) {
        if (const eng::Text* t = panel->txt_title.Get()) p["title"] = t->text;
        if (const eng::Text* t = panel->txt_content.Get()) p["content"] = t->text;
    }
    return p;
}

// Buttons appear in the order listed. Animation and pause keep the builder's defaults, None and
// false.
void PopupManager::ShowMatchMenu(const std::string& title, const std::string& body, PopupListener listener) {
    ShowPopup(PopupInfo::Builder()
                  .SetTitle(title)
                  .SetContent(body)
                  .SetButtons({PopupButtonType::GoHome, PopupButtonType::RePlay, PopupButtonType::FinishGame})
                  .SetClosable(true)
                  .SetListener(std::move(listener))
                  .Build());
}

// Goes through OnClosePopup rather than HidePopup, so the listener and any override of that method
// take part.
bool PopupManager::Dismiss() {
    if (!IsClosable()) return false;
    OnClosePopup(PopupButtonType::Close);
    return true;
}

void PopupManager::OnClosePopup(PopupButtonType type) {
    if (OnClosedPopupListener) {
        // A copy runs: the listener may replace the stored one (by closing and opening a popup), which
        // would otherwise destroy the function while it runs.
        const PopupListener listener = OnClosedPopupListener;
        listener(type);
        OnClosedPopupListener = nullptr;
    }
    HidePopup();
}

}  // namespace Container::Popup
