#include "game/shell/tips_ticker.h"

#include "engine/ui/ui.h"
#include "game/shell/tips_texts.h"
#include "game/ui/palette.h"
#include "game/ui/ui_message_scroller.h"

namespace Container::Shell {

namespace {
/// Canvas units: the ticker's line in the lobby and how far above the screen's bottom it sits.
constexpr eng::Vec2 kSize{600, 44};
constexpr float kInset = 22;
}  // namespace

eng::RectDesc TipsTickerPlace() { return eng::Ui::Bottom(kSize, kInset); }

Container::UI::UIMessageScroller* BuildTipsTicker(eng::GameObject* canvas, const eng::RectDesc& rect) {
    using namespace eng;
    GameObject* root = Ui::CreateElement("TipsTicker", canvas, rect);
    UiImage* back = Ui::CreateImage("Back", root, Ui::Stretch(), Palette::kGlassFaint, Sprites::Rounded(22),
                                    ImageType::Sliced);
    back->raycastTarget = false;
    UiImage* mark = Ui::CreateImage("Mark", root, Ui::AnchoredAt({0, 0.5f}, {16, 0}, {14, 14}),
                                    Palette::kPrimary, Sprites::Circle());
    mark->raycastTarget = false;

    // The window clips the label as it rolls in from below and out at the top.
    GameObject* window = Ui::CreateElement("Window", root, Ui::Stretch(42, 0, 18, 0));
    window->AddComponent<RectMask>();
    Text* label = Ui::CreateLabel("Message", window, Ui::Stretch(),
                                  {.fontSize = 24,
                                   .color = Palette::kPanelBorder,
                                   .alignment = TextAnchor::MiddleLeft,
                                   .bestFit = true,
                                   .wrap = false});
    label->minSize = 16;
    label->maxSize = 24;
    label->raycastTarget = false;
    label->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -rect.size.y};

    auto* ticker = root->AddComponent<Container::UI::UIMessageScroller>();
    ticker->root = Handle<RectTransform>(window->GetComponent<RectTransform>());
    ticker->txt_message_01 = Handle<Text>(label);
    ticker->scrollTime = 0.6f;
    // Long enough to read a tip twice; a lobby left alone then draws a new picture only for the roll.
    ticker->delayTime = 9.0f;
    for (auto key : Tips::kAll) ticker->list_messageData.push_back({std::string(key)});
    return ticker;
}

}  // namespace Container::Shell
