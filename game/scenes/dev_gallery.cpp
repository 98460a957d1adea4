/*
 * Builds a scene in which UI pieces can be tried by key or by tap. A table of entries joins a key,
 * a label and an action; the builder fills it, makes a legend chip from each entry, and
 * GalleryKeys runs the same actions from Update. Three entries switch between panels, while the
 * others open popups, show loading overlays or leave. The panels, their badges and the first three
 * entries share one index order, which has to stay in step when an entry is added or moved.
 */
#include "game/scenes/dev_gallery.h"

#include "engine/input/input_system.h"
#include "engine/render/camera_component.h"
#include "engine/ui/ui.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/scenes/gallery_texts.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_text.h"
#include "game/shell/loading_manager.h"
#include "game/shell/scene_loader.h"
#include "game/shell/tips_ticker.h"
#include "game/ui/pager_view_controller.h"
#include "game/ui/palette.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_manager.h"
#include "game/ui/table_view_sample.h"

namespace DevGallery {

namespace {
using Container::Popup::PopupAnimationType;
using Container::Popup::PopupButtonType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;

/// Seconds the spinner shows, and the fake load the progress overlay follows.
constexpr float kSpinnerSeconds = 2, kFakeLoadSeconds = 3;

// Returns an empty string when there is no localization service, so a popup can still open without
// its texts.
std::string TextOf(std::string_view key) {
    auto* loc = Container::Localization::LocalizationManager::Instance();
    return loc ? loc->GetText(std::string(key)) : std::string();
}
}  // namespace

// ---- GalleryKeys ----

void GalleryKeys::ShowPanel(int index) {
    // The index must be 0 to 2: another value would hide all three panels and light no badge.
    // Empty handles are skipped, so a panel or badge that is gone does no harm to the rest.
    shown_ = index;
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        if (eng::GameObject* p = panels[static_cast<size_t>(i)].Get()) p->SetActive(i == index);
        if (eng::UiImage* b = panelBadges[static_cast<size_t>(i)].Get())
            b->color = i == index ? Palette::kPrimary : Palette::kSecondary;
    }
    // The pager makes its dots when it first wakes; light the page it stands on.
    if (eng::GameObject* p = panels[2].Get(); p && index == 2)
        if (auto* pager = p->GetComponentInChildren<Container::UI::UIPagingViewController>())
            if (auto* dots = pager->pageControl.Get()) dots->SetCurrentPage(pager->pageIndex);
}

void GalleryKeys::ShowPopup(int animation) {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) {
        eng::Log::Warning("DevGallery: no popup service");
        return;
    }
    // Indexed by the animation's enum value, so the order here must follow PopupAnimationType, and
    // the argument must lie in 0 to 4.
    static constexpr std::string_view kNames[] = {Texts::PopupNone, Texts::PopupAlpha, Texts::PopupScale,
                                                  Texts::PopupLeft, Texts::PopupTop};
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(TextOf(kNames[animation]))
                          .SetContent(TextOf(Texts::PopupBody))
                          .SetButtons({PopupButtonType::Confirm})
                          .SetAnimation(static_cast<PopupAnimationType>(animation))
                          .Build());
}

void GalleryKeys::ShowSpinner() {
    // Stops a spinner still counting, or its wait would hide the new one early. Pressed at 0 s and
    // again at 1.5 s, the overlay now goes at 3.5 s instead of 2 s.
    StopCoroutine("CoSpinner");
    StartCoroutine(CoSpinner(), "CoSpinner");
}

eng::Routine GalleryKeys::CoSpinner() {
    auto* loading = Container::Loading::LoadingManager::Instance;
    if (!loading) {
        eng::Log::Warning("DevGallery: no loading service");
        co_return;
    }
    loading->ShowLoading(Container::Loading::LoadingType::Common);
    co_await eng::Wait::Seconds{kSpinnerSeconds};
    // Looked up again, because the service may have gone away during the wait.
    if (auto* l = Container::Loading::LoadingManager::Instance) l->HideLoading();
}

void GalleryKeys::ShowProgress() {
    auto* loading = Container::Loading::LoadingManager::Instance;
    if (!loading) {
        eng::Log::Warning("DevGallery: no loading service");
        return;
    }
    // The overlay and the coroutine share this one operation: the coroutine writes the progress
    // that the overlay follows.
    auto op = std::make_shared<eng::AsyncOperation>();
    loading->ShowLoading(Container::Loading::LoadingType::Scene, op);
    StartCoroutine(CoFakeLoad(op));
}

// Takes the operation by value, so the coroutine's own copy keeps it alive after ShowProgress has
// returned.
eng::Routine GalleryKeys::CoFakeLoad(eng::AsyncOp op) {
    // A load of a known length, so the bar and the percentage have something to follow.
    for (float t = 0; t < kFakeLoadSeconds; t += eng::Time::deltaTime()) {
        // Runs from 0 and stays below 1, because the loop ends once t reaches three seconds; at
        // 1.5 s it reports 0.5.
        op->SetProgress(t / kFakeLoadSeconds);
        co_await eng::Wait::NextFrame();
    }
    // The end is signalled through the operation alone; unlike the spinner, this routine makes no
    // HideLoading call.
    op->Complete(true);
}

void GalleryKeys::Back() {
    // Closing a popup uses up the press, so leaving the gallery with a popup open takes two: the
    // first closes it, the second loads the lobby.
    if (PopupManager* popups = PopupManager::Instance; popups && popups->IsShowed()) {
        popups->HidePopup();
        return;
    }
    if (auto* loader = Container::SceneManageMent::SceneLoader::Instance())
        loader->LoadScene(Container::SceneManageMent::SceneType::AlPvP_Robby);
}

void GalleryKeys::Update() {
    // Handled ahead of the table and followed by a return, since Escape is also an entry there.
    // Running both would call Back twice in one frame, and the second call could leave for the
    // lobby right after the first closed a popup.
    if (eng::Input::GetKeyDown(eng::Key::Escape)) {
        Back();
        return;
    }
    for (const Entry& e : entries)
        if (e.action && eng::Input::GetKeyDown(e.key)) e.action();
}

// ---- the scene ----

namespace {
using namespace eng;
using Container::Localization::LocalizedLabel;

/// One chip of the legend: the key in a badge, what it does beside it; a tap does the same.
UiImage* LegendChip(GameObject* legend, const Entry& e, int index) {
    constexpr Vec2 kSize{336, 56};
    const int col = index % 2, row = index / 2;
    // Fills two columns row by row. Index 3 gives column 1, row 1, so (172, -65). Eleven entries
    // need six rows, 5 * 65 + 56 = 381 units, which just fits the legend's height of 384; a
    // seventh row would not.
    const Vec2 at{col == 0 ? -172.0f : 172.0f, -row * (kSize.y + 9)};
    Button* chip = Ui::CreateButton(
        "Key_" + std::string(KeyName(e.key)), legend, Ui::AnchoredAt({0.5f, 1}, at, kSize),
        {.color = Palette::kChipOnTable, .pressedColor = Palette::kGlassPressed, .radius = 18});
    // The button's own label is switched off, because the chip draws a badge and a separate text
    // in its place.
    if (Transform* label = chip->transform().Find("Label")) label->gameObject().SetActive(false);
    UiImage* badge =
        Ui::CreateImage("Badge", chip->gameObject(), Ui::AnchoredAt({0, 0.5f}, {10, 0}, {64, 40}),
                        Palette::kSecondary, Sprites::Rounded(12), ImageType::Sliced);
    // Keeps the badge from catching the tap meant for the chip beneath it.
    badge->raycastTarget = false;
    const std::string keyName = e.key == Key::Escape ? "Esc" : std::string(KeyName(e.key));
    Ui::CreateLabel("Key", badge->gameObject(), Ui::Stretch(4, 2, 4, 2),
                    {.text = keyName,
                     .fontSize = 24,
                     .color = Palette::kWhite,
                     .bold = true,
                     .bestFit = true,
                     .wrap = false})
        ->raycastTarget = false;
    Text* what =
        LocalizedLabel("What", chip->gameObject(), {{0, 0}, {1, 1}, {0, 0.5f}, {86, 0}, {-96, -8}}, e.label,
                       {.fontSize = 24,
                        .color = Palette::kPanel,
                        .alignment = TextAnchor::MiddleLeft,
                        .bestFit = true,
                        .wrap = false});
    what->raycastTarget = false;
    what->minSize = 14;
    what->maxSize = 24;
    // Copied out of the entry, so the listener does not depend on a reference into the vector,
    // which would dangle if the entries were replaced.
    auto action = e.action;
    chip->onClick.AddListener([action] {
        if (action) action();
    });
    return badge;
}
}  // namespace

void BuildDevGallery(Scene&) {
    // Popups, loading overlays and localized texts come from services in the persistent scene, so
    // it is asked for before the gallery's own objects are made.
    Pvp::Kit::EnsureServiceScene();
    GameObject* camera = GameObject::Create("GalleryCamera");
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = ClearMode::Gradient;
    // A mask of zero selects no layer, so this camera contributes just its gradient behind the
    // canvas.
    cam->cullingMask = 0;

    GameObject* canvas = Ui::CreateCanvas("GalleryCanvas", 0);
    LocalizedLabel("Title", canvas, Ui::Top(60, 28, 40), Texts::Title,
                   {.fontSize = 44, .color = Palette::kPanel, .bold = true, .bestFit = true, .wrap = false})
        ->raycastTarget = false;
    Container::Shell::BuildTipsTicker(canvas, Ui::Top(44, 100, 60));

    // The lower margin of 420 clears the legend, which starts at 20 and is 384 high: it ends at
    // 404, leaving a gap of 16.
    GameObject* area = Ui::CreateElement("Panels", canvas, Ui::Stretch(24, 420, 24, 166));
    auto* keys = GameObject::Create("GalleryKeys")->AddComponent<GalleryKeys>();
    auto* table = Container::UI::BuildTableViewSample(area, Ui::Stretch());
    table->itemCount = 1000;
    // This order sets the panel numbers; ShowPanel counts on the pager being number 2.
    keys->panels = {Handle<GameObject>(table->gameObject()), Handle<GameObject>(BuildDragDropBoard(area)),
                    Handle<GameObject>(BuildPagerPanel(area))};

    Handle<GalleryKeys> h(keys);
    // Turns a member function into an action that looks the component up on each run, so a key or
    // chip does nothing once the component is gone. The panel helper below does the same with an
    // index; popups need no handle, as ShowPopup is static.
    auto call = [h](void (GalleryKeys::*f)()) {
        return [h, f] {
            if (GalleryKeys* k = h.Get()) (k->*f)();
        };
    };
    auto panel = [h](int i) {
        return [h, i] {
            if (GalleryKeys* k = h.Get()) k->ShowPanel(i);
        };
    };
    auto popup = [](PopupAnimationType a) { return [a] { GalleryKeys::ShowPopup(static_cast<int>(a)); }; };
    // The three panel entries must stay first and in panel order, because the legend loop matches
    // badges to panels by position.
    keys->entries = {
        {Key::Digit1, Texts::Table, panel(0)},
        {Key::Digit2, Texts::DragDrop, panel(1)},
        {Key::Digit3, Texts::Pager, panel(2)},
        {Key::Digit4, Texts::PopupNone, popup(PopupAnimationType::None)},
        {Key::Digit5, Texts::PopupAlpha, popup(PopupAnimationType::Alpha)},
        {Key::Digit6, Texts::PopupScale, popup(PopupAnimationType::Scale)},
        {Key::Digit7, Texts::PopupLeft, popup(PopupAnimationType::LeftToRight)},
        {Key::Digit8, Texts::PopupTop, popup(PopupAnimationType::TopToBottom)},
        {Key::L, Texts::LoadingSpinner, call(&GalleryKeys::ShowSpinner)},
        {Key::P, Texts::LoadingProgress, call(&GalleryKeys::ShowProgress)},
        {Key::Escape, Texts::Back, [] { GalleryKeys::Back(); }},
    };
    GameObject* legend = Ui::CreateElement("Legend", canvas, Ui::AnchoredAt({0.5f, 0}, {0, 20}, {690, 384}));
    for (size_t i = 0; i < keys->entries.size(); ++i) {
        UiImage* badge = LegendChip(legend, keys->entries[i], static_cast<int>(i));
        // Entries after the third have no panel, so their badges are not kept and hold their
        // starting colour.
        if (i < keys->panelBadges.size()) keys->panelBadges[i] = Handle<UiImage>(badge);
    }
    // Comes last because it needs the panels and badges filled in: an empty badge handle would be
    // skipped and the first panel's key would stay unlit.
    keys->ShowPanel(0);
}

void RegisterDevGalleryScene() { SceneManager::Register("DevGallery", BuildDevGallery); }

void RegisterDevGalleryTypes() { ComponentTypes::Register<GalleryKeys>(); }

}  // namespace DevGallery
