#pragma once
// The player-count chooser shown when the Line scene opens: minus, the count, plus, and start. The count
// is remembered under LinePlayerNumber; a stored count outside the manager's limits is pulled into them.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Line {

class UILineSelectMenu : public eng::ComponentT<UILineSelectMenu> {
    SF_COMPONENT(UILineSelectMenu)
  public:
    /// The settings key of the last chosen count.
    static constexpr const char* LINE_PLAYER_NUMBER = "LinePlayerNumber";

    /// Shows the count.
    eng::Handle<eng::Text> txt_number;
    /// The count chosen.
    int nNumber = 2;
    /// Copied from the manager when the chooser starts.
    int nMinNumber = 2;
    int nMaxNumber = 6;
    /// The look (may be absent): the minus and plus buttons, dimmed at the limits, and one marker per
    /// possible player, shown for the players who will play.
    eng::Handle<eng::Button> btn_left;
    eng::Handle<eng::Button> btn_right;
    std::vector<eng::Handle<eng::GameObject>> list_marker;

    template <class V>
    void Fields(V& v) {
        v("txt_number", txt_number);
        v("nNumber", nNumber);
        v("nMinNumber", nMinNumber);
        v("nMaxNumber", nMaxNumber);
        v("btn_left", btn_left);
        v("btn_right", btn_right);
        v("list_marker", list_marker);
    }

    /// Minus: one player fewer (not below nMinNumber), shown and stored.
    void OnClicked_Left();
    /// Plus: one player more (not above nMaxNumber), shown and stored.
    void OnClicked_Right();
    /// Hides the chooser and hands the count to the manager.
    void OnClicked_Start();

    void Start() override;

  private:
    void Show();
};

}  // namespace Line
