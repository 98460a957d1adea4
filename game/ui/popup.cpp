/*
 * Fills a popup panel from a PopupInfo and opens or closes it by switching its own object on or
 * off. OnInitialize sets the texts and the close button and passes the button list to SetButtons,
 * which only appends. Hide is what empties the row, so it belongs between two OnInitialize calls.
 */
#include "game/ui/popup.h"

#include "game/services/localization_manager.h"
#include "game/ui/popup_animator.h"
#include "game/ui/popup_button.h"

namespace Container::Popup {
namespace {
constexpr const char* kUndefinedType = "요청 타입이 PopupInfo에 정의되어 있지 않습니다.";
}  // namespace

Popup* Popup::AddTo(eng::GameObject& panel) {
    auto* popup = panel.AddComponent<Popup>();
    // Popup's Awake adds an animator too; the check prevents a second one if it has already run.
    if (!panel.GetComponent<PopupAnimator>()) panel.AddComponent<PopupAnimator>();
    return popup;
}

void Popup::Awake() {
    if (!gameObject()->GetComponent<PopupAnimator>()) gameObject()->AddComponent<PopupAnimator>();
}

bool Popup::IsShow() const { return gameObject()->activeSelf(); }

void Popup::OnInitialize(const PopupInfo& info) {
    if (eng::Text* title = txt_title.Get()) title->text = info.Title();
    if (eng::Text* content = txt_content.Get()) content->text = info.Content();
    // Every caller sets a list; an absent one shows no buttons.
    SetButtons(info.Buttons().value_or(std::vector<PopupButtonType>{}));
    closable_ = info.Closable();
    if (eng::GameObject* close = btn_Close.Get()) close->SetActive(closable_);
}

void Popup::Show() { gameObject()->SetActive(true); }

void Popup::Hide() {
    if (eng::RectTransform* row = root_button.Get()) {
        // Handles first: destroying one button must not disturb the walk over the others.
        std::vector<eng::Handle<eng::GameObject>> buttons;
        // A PopupButton on the row object itself is skipped, because destroying it would take the
        // row along.
        for (PopupButton* b : row->gameObject()->GetComponentsInChildren<PopupButton>(true))
            if (b->gameObject() != row->gameObject()) buttons.emplace_back(b->gameObject());
        // Immediate destruction empties the row before Hide returns, so a popup filled in the same
        // frame starts without old buttons.
        for (const auto& h : buttons)
            if (eng::GameObject* g = h.Get()) eng::DestroyImmediate(g);
    }
    gameObject()->SetActive(false);
}

void Popup::SetButtons(const std::vector<PopupButtonType>& btns) {
    eng::RectTransform* row = root_button.Get();
    eng::GameObject* basic = basic_PopupButton.Get();
    if (!row || !basic) {
        // An empty list needs neither row nor template, so their absence is an error only when
        // buttons were asked for.
        if (!btns.empty())
            eng::Log::Error("Popup: no button row or button template; the popup shows no buttons");
        return;
    }
    for (const PopupButtonType type : btns) {
        eng::GameObject* clone = eng::Instantiate(*basic, &row->transform());
        // Going last each time keeps the buttons in list order, after whatever the row already
        // holds.
        clone->transform().SetAsLastSibling();
        clone->transform().localScale = eng::Vector3::one;
        clone->SetActive(true);

        PopupButton* button = clone->GetComponent<PopupButton>();
        if (!button) {
            eng::Log::Error("Popup: the button template carries no PopupButton");
            continue;
        }
        button->SetType(type);

        const auto* localization = Localization::LocalizationManager::Instance();
        const auto row_info = dic_popupButtonInfo.find(type);
        // The button already exists and has its type here, so a kind absent from the table, or no
        // localization manager, leaves it in the row with only its name and colour unset.
        if (row_info == dic_popupButtonInfo.end() || !localization) {
            eng::Log::Warning(kUndefinedType);
            continue;
        }
        button->SetName(localization->GetText(row_info->second.str_name));
        button->SetColor(row_info->second.color_button);
    }
}

}  // namespace Container::Popup
