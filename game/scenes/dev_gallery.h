#pragma once
// "DevGallery": a development scene (no screen of the game opens it; start it with --scene DevGallery)
// that shows the UI kit's pieces one by one, each on a key and on a chip of the on-screen legend:
//   1  the table view sample scrolling 1,000 items
//   2  a drag-and-drop board: zones that swap or lock their item, tested by distance or by overlap
//   3  the pager with its page dots
//   4-8  a popup with each entrance animation (none, fade, scale, from the left, from the top)
//   L  the spinner overlay for two seconds;  P  the progress overlay over a three-second fake load
//   Escape  closes a popup, else goes to the lobby
// The tips ticker runs under the title.
#include <array>
#include <functional>
#include <string_view>

#include "engine/core/core.h"
#include "engine/input/key.h"
#include "engine/ui/ui_image.h"

namespace DevGallery {

/// One legend entry: its key, its localization key and what it does.
struct Entry {
    eng::Key key = eng::Key::None;
    std::string_view label;
    std::function<void()> action;
};

/// Runs the entries on their keys (and their chips' taps), shows one panel at a time.
class GalleryKeys : public eng::ComponentT<GalleryKeys> {
    SF_COMPONENT(GalleryKeys)
  public:
    /// The table view, the drag-and-drop board and the pager; one shows at a time.
    std::array<eng::Handle<eng::GameObject>, 3> panels;
    /// The legend's badges of those three keys: the shown panel's is lit.
    std::array<eng::Handle<eng::UiImage>, 3> panelBadges;

    /// Shows panel `index` (0..2) and hides the others.
    void ShowPanel(int index);
    /// Index of the panel shown.
    [[nodiscard]] int shownPanel() const { return shown_; }

    /// A popup with this entrance animation (a PopupAnimationType value).
    static void ShowPopup(int animation);
    /// The spinner overlay, hidden again after two seconds.
    void ShowSpinner();
    /// The progress overlay following a fake load of three seconds.
    void ShowProgress();
    /// Escape: an open popup closes, else the lobby opens.
    static void Back();

    std::vector<Entry> entries;

    void Update() override;

  private:
    eng::Routine CoSpinner();
    eng::Routine CoFakeLoad(eng::AsyncOp op);
    int shown_ = 0;
};

/// The drag-and-drop board: four zones (swap or lock, by distance or by overlap), a bin that sends items
/// home, and four stones to drag. Built under `parent`, stretched over it.
eng::GameObject* BuildDragDropBoard(eng::GameObject* parent);
/// A pager of five numbered cards with its dots, stretched over `parent`.
eng::GameObject* BuildPagerPanel(eng::GameObject* parent);

void RegisterDevGalleryScene();
void RegisterDevGalleryTypes();

}  // namespace DevGallery
