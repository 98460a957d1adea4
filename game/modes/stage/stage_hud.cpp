/*
 * Builds the Stage HUD in code. MakeStageHud calls EnsureUiSprites first, then creates the canvas
 * with a UIStageTopDisplay on it and hangs the number cells, hearts chip, buttons and banner below
 * that canvas. Labels whose text changes are wired into the display's handles as they are made,
 * while the buttons and the banner go back in StageHud. No click handler is attached here.
 */
#include "game/modes/stage/stage_hud.h"

#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_factory.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/stage/stage_texts.h"
#include "game/services/localization_text.h"
#include "game/ui/palette.h"
#include "game/ui/slide_menu_builder.h"

namespace Stage {

namespace {

/// One cell of the top panel: a small caption over a big outlined numeral.
eng::Text* MakeCell(eng::GameObject* panel, float x, std::string_view caption) {
    Container::Localization::LocalizedLabel(
        "Caption", panel, eng::Ui::AnchoredAt({0.5f, 1}, {x, -16}, {200, 34}), caption,
        {.fontSize = 24, .color = Palette::kMutedText, .bold = true, .bestFit = true, .wrap = false});
    // The "0" is a placeholder until the display writes a value.
    eng::Text* value = eng::Ui::CreateLabel(
        "Value", panel, eng::Ui::AnchoredAt({0.5f, 1}, {x, -56}, {210, 76}),
        {.text = "0", .fontSize = 58, .color = Palette::kText, .bold = true, .bestFit = true, .wrap = false});
    // With bestFit on, a long value shrinks from 58 down to 30 to stay within its 210-wide box,
    // since wrapping is off.
    value->minSize = 30;
    value->maxSize = 58;
    value->outlineWidth = 2.0f;
    value->outlineColor = eng::Color(1, 1, 1, 0.9f);
    // The numeral is only a picture and must not catch pointer input.
    value->raycastTarget = false;
    return value;
}

}  // namespace

StageHud MakeStageHud() {
    Pvp::Look::EnsureUiSprites();
    StageHud hud;
    hud.canvas = eng::Ui::CreateCanvas("StageCanvas", 10);
    hud.display = hud.canvas->AddComponent<UIStageTopDisplay>();

    // The panel reaches from 20 to 170 below the top edge; the hearts chip starts at 186, which
    // leaves a gap of 16.
    eng::GameObject* panel =
        eng::Ui::CreatePanel("TopPanel", hud.canvas, eng::Ui::AnchoredAt({0.5f, 1}, {0, -20}, {680, 150}));
    // Cells stand 226 apart and their values are 210 wide, so 16 remains between neighbours. The
    // outer ones end at 226 + 105 = 331, inside the panel's half width of 340. Changing one of
    // these numbers means checking the others.
    hud.display->txt_Lv = eng::Handle<eng::Text>(MakeCell(panel, -226, Texts::LevelLabel));
    hud.display->txt_Chs = eng::Handle<eng::Text>(MakeCell(panel, 0, Texts::ShotsLabel));
    hud.display->txt_Time = eng::Handle<eng::Text>(MakeCell(panel, 226, Texts::TimeLabel));

    // Hearts: a warm chip under the panel's left end.
    eng::GameObject* hearts =
        eng::Ui::CreatePanel("Hearts", hud.canvas, eng::Ui::AnchoredAt({0, 1}, {20, -186}, {250, 56}),
                             {.radius = 16, .shadow = false});
    eng::Text* heart = eng::Ui::CreateLabel(
        "Heart", hearts, eng::Ui::AnchoredAt({0, 0.5f}, {14, 0}, {44, 44}),
        {.text = "♥", .fontSize = 36, .color = Palette::kJanggiRed, .bold = true, .wrap = false});
    heart->raycastTarget = false;
    eng::Text* life =
        eng::Ui::CreateLabel("txt_Heart", hearts, eng::Ui::AnchoredAt({0, 0.5f}, {58, 0}, {180, 44}),
                             {.text = std::string(Texts::Hearts),
                              .fontSize = 26,
                              .color = Palette::kText,
                              .alignment = eng::TextAnchor::MiddleLeft,
                              .bold = true,
                              .bestFit = true,
                              .wrap = false});
    // The size range lets a longer translation shrink to 16 on its single line.
    life->minSize = 16;
    life->maxSize = 26;
    life->raycastTarget = false;
    hud.display->txt_Heart = eng::Handle<eng::Text>(life);

    // The menu: a round secondary button at the other end of the row, three bars as its picture.
    eng::Button* menu = eng::Ui::CreateButton(
        "btn_Menu", hud.canvas, eng::Ui::AnchoredAt({1, 1}, {-20, -184}, {80, 80}),
        {.color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed, .radius = 40});
    // The bars replace the caption, so the button's own label, if there is one, is hidden.
    if (auto* label = menu->gameObject()->transform().Find("Label")) label->gameObject().SetActive(false);
    // The offsets come out as 12, 0 and -12; with bars 6 high, the gaps are 6 as well.
    for (int i = 0; i < 3; ++i) {
        eng::UiImage* bar = eng::Ui::CreateImage(
            "Bar", menu->gameObject(), eng::Ui::Centered({36, 6}, {0, 12.0f - 12.0f * i}), Palette::kWhite,
            eng::Sprites::Rounded(3), eng::ImageType::Sliced);
        // A press on a bar has to reach the button beneath it.
        bar->raycastTarget = false;
    }
    hud.menuButton = menu->gameObject();

    // The hint, beside the menu: greyed while no hint can be given (out of turn, or used).
    eng::Button* hint = Container::Localization::LocalizedButton(
        "btn_Hint", hud.canvas, eng::Ui::AnchoredAt({1, 1}, {-116, -188}, {128, 72}), Texts::HintButton,
        {.color = Palette::kPrimary, .pressedColor = Palette::kPrimaryPressed, .radius = 36, .fontSize = 30});
    // The menu's left edge lies 100 from the right side and the hint's right edge 116, a gap of
    // 16. Both are centred 224 below the top: 184 + 40 and 188 + 36.
    hud.hintButton = hint->gameObject();

    // The chance banner stays in view through the turn; the shot loop hides it.
    hud.banner = Common::BuildSlideMenu(hud.canvas, {.size = {480, 104}, .topInset = 270, .stays = true});
    return hud;
}

}  // namespace Stage
