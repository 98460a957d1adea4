#pragma once
// The stone placement screen before a Go-board duel: the player chooses how many stones each side gets
// (1 to 12, starting at 8), then taps the board once per stone of side 1 and, in 1P vs 2P, once per stone
// of side 2 on the other half. Each tap puts a marker stone at the tapped point and stores the point in
// the shared game state, from which the game scene builds the real stones. When every stone is placed
// the start button appears; it opens the Go-board game scene.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/modes/duel/al_material.h"

namespace Pvp {

class PvPPositionSetter : public eng::ComponentT<PvPPositionSetter> {
    SF_COMPONENT(PvPPositionSetter)
  public:
    static constexpr int MAX_NUM = 12;
    static constexpr int MIN_NUM = 1;
    /// A placed marker stands this far above the tapped point.
    static constexpr float kRaise = 0.3f;
    /// Seconds from the last placement to the start button.
    static constexpr float kShowStartDelay = 1.0f;

    /// Running number of marker names, shared by both sides.
    int cnt = 0;
    /// Stones still to place, per side.
    int totalCnt_1ps = 0;
    int totalCnt_2ps = 0;
    /// Parent of the marker stones.
    eng::Handle<eng::GameObject> root_Al;
    /// Marker stone template (kept inactive).
    eng::Handle<eng::GameObject> al;
    eng::Handle<eng::GameObject> panel_1ps;
    eng::Handle<eng::GameObject> panel_2ps;
    eng::Handle<eng::GameObject> btn_Start;
    /// A line on the board whose material colour this screen sets every frame.
    eng::Handle<eng::GameObject> Line;
    /// Shown in 1P vs Computer until side 1 has placed all its stones.
    eng::Handle<eng::GameObject> fx_Line;
    /// The stone-count chooser.
    eng::Handle<eng::GameObject> panel_AlCnt;
    /// The touch hints; element 0 for side 1, element 1 for side 2.
    std::vector<eng::Handle<eng::GameObject>> info_Touch;
    eng::Handle<eng::Text> text_1psNum;
    eng::Handle<eng::Text> text_2psNum;
    eng::Handle<eng::Text> text_AlNum;
    /// Element 0: side 1's marker material; element 1: side 2's.
    std::vector<AlMaterial> al_mat;
    /// The chosen stone count.
    int alNum = 8;

    template <class V>
    void Fields(V& v) {
        v("cnt", cnt);
        v("totalCnt_1ps", totalCnt_1ps);
        v("totalCnt_2ps", totalCnt_2ps);
        v("root_Al", root_Al);
        v("al", al);
        v("panel_1ps", panel_1ps);
        v("panel_2ps", panel_2ps);
        v("btn_Start", btn_Start);
        v("Line", Line);
        v("fx_Line", fx_Line);
        v("panel_AlCnt", panel_AlCnt);
        v("info_Touch", info_Touch);
        v("text_1psNum", text_1psNum);
        v("text_2psNum", text_2psNum);
        v("text_AlNum", text_AlNum);
        v("al_mat", al_mat);
        v("alNum", alNum);
        v("IsClicked", isClicked_);
    }

    [[nodiscard]] bool IsClicked() const { return isClicked_; }
    void SetIsClicked(bool on) { isClicked_ = on; }

    /// The count chooser's buttons.
    void OnClicked_Left();
    void OnClicked_Right();
    void OnClicked_Ok();
    /// Opens the Go-board game scene.
    void StartGame();
    /// Reloads this screen, which starts the placement over.
    void RePosition();
    /// Back to the lobby (the back key, and the screen's home button).
    void GoHome();
    /// Prepares placement for the chosen count.
    void Init();
    /// Places one stone of side 1 (is1ps) or side 2 at `clickedPos`.
    void SetPosition(const eng::Vec3& clickedPos, bool is1ps);
    /// Shows the start button.
    void ShowStart();
    /// The blinking touch hints, until the first placement tap.
    eng::Routine ShowInfoTouch();

    void Update() override;

  private:
    /// A tap this close (world units, on the board) to a placed marker counts as a tap on that marker.
    static constexpr float kMarkerSpacing = 0.8f;
    bool NearPlacedMarker(const eng::Vec3& point) const;
    void ShowHint(int index, float xMin, float xMax, float yFrom, float yTo);
    void SetHint(int index, bool on);
    eng::Routine CoShowStartLater();

    bool isClicked_ = false;
};

}  // namespace Pvp
