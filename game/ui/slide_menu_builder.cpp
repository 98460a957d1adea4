/*
 * Builds the banner's object tree and the clip that moves it. The outer object holds the place and
 * the UISlideMenu component, while its child Root carries the card and the animator, so toggling
 * Root hides the visuals and leaves the component's object active. Layout and clip share one
 * hidden height, so the card starts where the first key puts it.
 */
#include "game/ui/slide_menu_builder.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_factory.h"
#include "game/ui/palette.h"

namespace Common {
namespace {
// Above the top edge, with room for the card's shadow.
float HiddenY(const SlideMenuDesc& d) { return d.size.y + 40; }
}  // namespace

eng::AnimationClip SlideMenuClip(const SlideMenuDesc& d) {
    eng::AnimationClip clip;
    clip.name = "SlideMenu";
    // With the defaults: in = 0.25, out = 0.25 + 1.5 = 1.75, end = 2.0 seconds.
    const float in = d.slideSeconds, out = d.slideSeconds + d.holdSeconds, end = out + d.slideSeconds;
    // With the defaults y goes from 128 + 40 = 168, above the top edge, to -96 below it.
    const eng::Vec4 hidden{0, HiddenY(d), 0, 0}, shown{0, -d.topInset, 0, 0};
    if (d.stays) {
        clip.Key("position", 0, hidden, eng::Ease::InOutSine).Key("position", in, shown);
        clip.length = in;
        return clip;
    }
    // Equal values at in and out keep the card still for holdSeconds.
    clip.Key("position", 0, hidden, eng::Ease::InOutSine)
        .Key("position", in, shown)
        .Key("position", out, shown, eng::Ease::InOutSine)
        .Key("position", end, hidden);
    clip.Event(end, "OnSlideMenuEnd");
    clip.length = end;
    return clip;
}

UISlideMenu* BuildSlideMenu(eng::GameObject* parent, const SlideMenuDesc& d) {
    // The banner's place: the top edge of the screen, the card's height.
    eng::GameObject* menu = eng::Ui::CreateElement("SlideMenu", parent, eng::Ui::Top(d.size.y));

    eng::GameObject* root =
        eng::Ui::CreateElement("Root", menu, eng::Ui::AnchoredAt({0.5f, 1}, {0, HiddenY(d)}, d.size));
    root->SetActive(false);
    // Opaque: the banner passes over the screen's counters and must not let them show through.
    eng::PanelDesc look;
    look.fill = Palette::kPanel;
    eng::GameObject* card = eng::Ui::CreatePanel("Card", root, eng::Ui::Stretch(), look);
    eng::UiImage* accent =
        eng::Ui::CreateImage("Accent", card, eng::Ui::AnchoredAt({0, 0.5f}, {28, 0}, {12, d.size.y - 48}),
                             Palette::kPrimary, eng::Sprites::Rounded(6), eng::ImageType::Sliced);
    accent->raycastTarget = false;
    eng::Text* title = eng::Ui::CreateLabel(
        "Title", card, eng::Ui::Stretch(64, 12, 64, 12),
        {.fontSize = 48, .color = Palette::kText, .bold = true, .bestFit = true, .wrap = false});
    title->minSize = 28;

    auto* animator = root->AddComponent<eng::Animator>();
    animator->AddClip(SlideMenuClip(d));
    // Must match the clip name set in SlideMenuClip.
    animator->defaultClip = "SlideMenu";

    auto* banner = menu->AddComponent<UISlideMenu>();
    banner->root = eng::Handle<eng::RectTransform>(root->GetComponent<eng::RectTransform>());
    banner->txt_Title = eng::Handle<eng::Text>(title);
    // Set here because Awake looks on the SlideMenu object, while this animator is on Root.
    banner->animator = eng::Handle<eng::Animator>(animator);
    return banner;
}

}  // namespace Common
