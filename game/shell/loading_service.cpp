/*
 * Builds the two waiting overlays and their manager in code, under one canvas. Each builder makes
 * a holder that stays active, puts the visible parts under a hidden "Root", and hands that root
 * and the moving parts to the overlay's component as handles. The manager joins the same tree, and
 * switching the tree on lets its Awake walk the holders and file each overlay under its
 * loadingType. The types and handles therefore have to be set before the root is switched on.
 */
#include "game/shell/loading_service.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_factory.h"
#include "game/shell/loading_caption.h"
#include "game/shell/loading_common.h"
#include "game/shell/loading_manager.h"
#include "game/shell/loading_scene.h"
#include "game/shell/shell_texts.h"
#include "game/ui/palette.h"

namespace Container::Loading {
namespace {

// A caption in the device language, translated each time its overlay appears.
eng::Text* Caption(eng::GameObject* parent, const eng::RectDesc& rect, std::string_view key, float size) {
    // The label starts out with the key itself as its text, and the LoadingCaption added below
    // gets the same key to translate.
    eng::Text* t = eng::Ui::CreateLabel("Caption", parent, rect,
                                        {.text = std::string(key),
                                         .fontSize = size,
                                         .color = Palette::kMutedText,
                                         .bold = true,
                                         .bestFit = true,
                                         .wrap = false});
    // Has to stay below the sizes the callers pass, 26 and 30, so that best fit has room to shrink
    // a long translation.
    t->minSize = 18;
    t->gameObject()->AddComponent<LoadingCaption>()->key = std::string(key);
    return t;
}

// The cards are opaque: the spinner's hole and the bar's track sit on the card's own colour, and
// nothing of the dimmed screen shows through them.
eng::PanelDesc OpaqueCard() {
    // Only the fill is replaced; the other panel settings keep their defaults.
    eng::PanelDesc d;
    d.fill = Palette::kPanel;
    return d;
}

// LoadingManager::Awake skips an object whose own flag is off, together with everything below it,
// so a holder that was switched off would not be registered.
eng::GameObject* Overlay(const std::string& name, eng::GameObject* root) {
    // Stays active, so that the manager finds it; its content is the hidden "Root".
    return eng::Ui::CreateElement(name, root, eng::Ui::Stretch());
}

void BuildCommon(eng::GameObject* root) {
    eng::GameObject* holder = Overlay("LoadingCommon", root);
    eng::GameObject* content = eng::Ui::CreateElement("Root", holder, eng::Ui::Stretch());
    // Only the content is switched off. The holder above it keeps its own flag on, and the
    // component sits on the holder.
    content->SetActive(false);
    // Takes every press: nothing behind the overlay reacts while it waits.
    eng::Ui::CreateImage("Dim", content, eng::Ui::Stretch(), eng::WithAlpha(Palette::kTableBottom, 0.6f));
    eng::GameObject* card =
        eng::Ui::CreatePanel("Card", content, eng::Ui::Centered({300, 300}), OpaqueCard());

    // The icon is 132 across and the hole is inset by 18 on each side, so the hole measures 132 -
    // 2 * 18 = 96 and a band 18 wide stays visible around it.
    const float d = 132, ring = 18;
    const eng::RectDesc icon = eng::Ui::Centered({d, d}, {0, 30});
    eng::Ui::CreateImage("Track", card, icon, Palette::kTrack, eng::Sprites::Circle())->raycastTarget = false;
    // A separate element to turn: the arc and the hole are its children and move with it, while
    // the track is its sibling and stays still.
    eng::GameObject* spinner = eng::Ui::CreateElement("Spinner", card, icon);
    eng::UiImage* arc = eng::Ui::CreateImage("Arc", spinner, eng::Ui::Stretch(), Palette::kPrimary,
                                             eng::Sprites::Circle(), eng::ImageType::Filled);
    arc->fillMethod = eng::FillMethod::Radial360;
    // 0.3 of the full circle, an arc of 108 degrees.
    arc->fillAmount = 0.3f;
    arc->raycastTarget = false;
    // Painted in the card's fill colour, so it has to match OpaqueCard; it comes after the arc in
    // order to cover the arc's middle and leave a ring.
    eng::Ui::CreateImage("Hole", spinner, eng::Ui::Stretch(ring, ring, ring, ring), Palette::kPanel,
                         eng::Sprites::Circle())
        ->raycastTarget = false;
    Caption(card, eng::Ui::Bottom({260, 44}, 36), Shell::Texts::Wait, 26);

    auto* loading = holder->AddComponent<LoadingCommon>();
    // The key the manager files this overlay under. It reads it once, in Awake, so a later change
    // would not move the entry.
    loading->loadingType = LoadingType::Common;
    loading->gbj_root = eng::Handle<eng::GameObject>(content);
    loading->rTrm_loading = eng::Handle<eng::RectTransform>(spinner->GetComponent<eng::RectTransform>());
}

void BuildScene(eng::GameObject* root) {
    eng::GameObject* holder = Overlay("LoadingScene", root);
    eng::GameObject* content = eng::Ui::CreateElement("Root", holder, eng::Ui::Stretch());
    content->SetActive(false);
    // A scene is being replaced behind it: nothing of it shows, only the table's colour.
    eng::Ui::CreateImage("Backdrop", content, eng::Ui::Stretch(), Palette::kTableTop);
    eng::GameObject* card =
        eng::Ui::CreatePanel("Card", content, eng::Ui::Centered({560, 300}), OpaqueCard());
    Caption(card, eng::Ui::Top(40, 40, 40), Shell::Texts::Loading, 30);
    eng::Text* percent = eng::Ui::CreateLabel(
        "Percentage", card, eng::Ui::Top(80, 92, 40),
        {.text = "0%", .fontSize = 64, .color = Palette::kText, .bold = true, .wrap = false});
    // Hidden until there is something to report: LoadingScene switches it on when it is given an
    // operation, and SetProgress does so too.
    percent->gameObject()->SetActive(false);

    const eng::Vec2 bar{460, 32};
    eng::GameObject* track = eng::Ui::CreateImage("Track", card, eng::Ui::Bottom(bar, 52), Palette::kTrack,
                                                  eng::Sprites::Rounded(10), eng::ImageType::Sliced)
                                 ->gameObject();
    // A child of the track, inset by 6 on each side: of 460 by 32 it covers 448 by 20, and the
    // track shows around it as a border.
    eng::UiImage* fill = eng::Ui::CreateImage("Fill", track, eng::Ui::Stretch(6, 6, 6, 6), Palette::kPrimary,
                                              eng::Sprites::White(), eng::ImageType::Filled);
    fill->fillMethod = eng::FillMethod::Horizontal;
    // Starts empty; SetProgress later writes the progress here as a fraction from 0 to 1.
    fill->fillAmount = 0;

    auto* loading = holder->AddComponent<LoadingScene>();
    loading->loadingType = LoadingType::Scene;
    loading->gbj_root = eng::Handle<eng::GameObject>(content);
    loading->txt_percentage = eng::Handle<eng::Text>(percent);
    loading->img_progress = eng::Handle<eng::UiImage>(fill);
}

}  // namespace

void RegisterLoadingTypes() {
    eng::ComponentTypes::Register<Loading>();
    eng::ComponentTypes::Register<LoadingCaption>();
    eng::ComponentTypes::Register<LoadingCommon>();
    eng::ComponentTypes::Register<LoadingScene>();
    eng::ComponentTypes::Register<LoadingManager>();
}

eng::GameObject* BuildLoadingService(const LoadingServiceDesc& desc, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("LoadingManager", parent);
    // Built switched off, so that nothing wakes half-configured when built outside a scene load.
    root->SetActive(false);
    root->AddComponent<eng::RectTransform>();
    root->AddComponent<eng::Canvas>()->sortOrder = desc.sortOrder;
    BuildCommon(root);
    BuildScene(root);
    // The root is still off at this point, so adding the manager does not yet run its Awake.
    root->AddComponent<LoadingManager>();
    // Wakes the finished tree. The manager's walk begins at this very object and stops at once if
    // its own flag is off, so the flag must be on by then.
    root->SetActive(true);
    return root;
}

}  // namespace Container::Loading
