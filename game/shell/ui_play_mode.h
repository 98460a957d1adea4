#pragma once
// The lobby's play-mode choice (against the computer or two people on one device), the computer level
// stars with the Master choice beside them (the thinking computer instead of a level), and the option
// group of each map kind.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/enum_manager.h"

namespace Pvp {

class UIPlayMode : public eng::ComponentT<UIPlayMode> {
    SF_COMPONENT(UIPlayMode)
  public:
    /// Two people on one device.
    eng::Handle<eng::Toggle> toggle_1pvs2p;
    /// Against the computer.
    eng::Handle<eng::Toggle> toggle_1pvsCom;
    /// The computer level panel (stars and caption).
    eng::Handle<eng::GameObject> gbj_level;
    /// The level stars, lowest level first; each carries an image.
    std::vector<eng::Handle<eng::GameObject>> comLevel;
    eng::Handle<eng::Text> text_ComLevel;
    /// The Master choice beside the stars (may be absent).
    eng::Handle<eng::Toggle> toggle_Master;
    /// A lit star (an unlit one is white).
    eng::Color color_star{0.886f, 0.439f, 0.227f, 1};
    /// One option group per map kind: 0 the duel maps, 1 Line, 2 Stage.
    std::vector<eng::Handle<eng::GameObject>> toggles;

    template <class V>
    void Fields(V& v) {
        v("toggle_1pvs2p", toggle_1pvs2p);
        v("toggle_1pvsCom", toggle_1pvsCom);
        v("gbj_level", gbj_level);
        v("comLevel", comLevel);
        v("text_ComLevel", text_ComLevel);
        v("toggle_Master", toggle_Master);
        v("color_star", color_star);
        v("toggles", toggles);
    }

    /// Settings key of the computer level and its value when absent.
    static constexpr const char* kComLevelKey = "ComLevel";
    static constexpr int kDefaultComLevel = 3;
    static constexpr const char* kCaption = "AI Level : ";
    /// Settings key of the Master choice: 1 the computer plays as Master, 0 (or absent) at its level.
    static constexpr const char* kComMasterKey = "ComMaster";

    void Start() override;
    /// Shows the option group of the map kind, and the level panel for a duel against the computer.
    void UpdateUI(EnumManager::Map map);
    void DisableToggles();
    /// Lights the first `index` stars, stores the level and hands it to the match.
    void ComLevelCheck(int index);
    /// A star pressed: that level, and Master off.
    void OnClickedStar(int index);
    /// Master on or off: stored, handed to the match; while on, the stars show unlit (the stored level
    /// stays for when Master is switched off again).
    void MasterCheck(bool on);
    [[nodiscard]] bool IsMaster() const { return master_; }
    /// The play-mode toggles: `index` is a PlayerMode value.
    void OnToggleValueChanged(int index);
    void OnClicked_1PvsCom();
    void OnClicked_1Pvs2P();

    /// The highest level the stars offer.
    [[nodiscard]] int maxLevel() const { return static_cast<int>(comLevel.size()); }

  private:
    void ShowLevelPanel(bool on);
    void LightStars();
    int level_ = kDefaultComLevel;
    bool master_ = false;
};

}  // namespace Pvp
