#pragma once
// The pieces the duel's three scenes share, so that each scene builder reads like its scene data: the
// lamp and fill lights, the top-down camera, the board prefabs, the side templates, the stone counters
// with the turn indicators, the menu button and the turn banner.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/camera/multi_touch_camera.h"
#include "game/core/computer_player.h"
#include "game/core/player.h"
#include "game/modes/duel/pvp_game_manager.h"

namespace Pvp {

/// Breathes the opacity (and optionally the scale) of the mesh or UI graphic on its object, so that
/// hints and glows draw the eye without moving.
class DuelPulse : public eng::ComponentT<DuelPulse> {
    SF_COMPONENT(DuelPulse)
  public:
    float period = 1.2f;  ///< seconds per breath
    float minAlpha = 0.35f;
    float maxAlpha = 0.9f;
    float scaleAmount = 0;  ///< 0.1: the scale swings by 10 %

    template <class V>
    void Fields(V& v) {
        v("period", period);
        v("minAlpha", minAlpha);
        v("maxAlpha", maxAlpha);
        v("scaleAmount", scaleAmount);
    }

    void OnEnable() override;
    void Update() override;

  private:
    float t_ = 0;
    eng::Vec3 baseScale_{1, 1, 1};
    bool hasBase_ = false;
};

namespace Kit {

/// The match view: straight down over the board's centre from the intro distance, +z up the screen.
inline constexpr float kViewHeight = 22.0f;
inline constexpr float kFieldOfView = 62.0f;
/// World units: how far two fingers may pan the view's middle from the board's centre, along x and z.
inline constexpr float kPanReach = 6.0f;

/// When a scene is opened on its own (a --scene run, a test) the persistent service scene is brought
/// in the way boot would; nothing happens when it is loaded already or unknown.
void EnsureServiceScene();

/// Key, fill and ambient light summed on a board top facing up (linear; measured on the boards).
inline constexpr float kLampSum = 1.35f;
/// The warm key light with shadows, the cool fill and the lamp pool over the board, exposed so that the
/// boards read as their palette colours.
void MakeLights();

/// A main camera looking straight down at the board (the placement screen's fixed view).
eng::GameObject* MakeTopDownCamera();

/// The match camera, starting low behind side 1's end, with its pivot at the board's centre.
struct MatchView {
    eng::GameObject* camera = nullptr;
    eng::GameObject* pivot = nullptr;
    /// Where the intro move ends: the board's centre.
    eng::GameObject* target = nullptr;
    Common::MultiTouchCamera* navigator = nullptr;
};
MatchView MakeMatchCamera();

/// Instantiates a board prefab (resources path) at the origin.
eng::GameObject* MakeBoard(const std::string& prefab);

/// The side templates under `parent`, inactive: a person (with a flick controller) and the computer.
struct SideTemplates {
    Player* human = nullptr;
    ComputerPlayer* computer = nullptr;
};
SideTemplates MakeSideTemplates(eng::Transform& parent);

/// The duel's screen: a chip per side at the top (marker, counter, name; its background is the turn
/// indicator), the menu button between them and the turn banner.
struct Hud {
    eng::GameObject* canvas = nullptr;
    std::array<PvpUIMyTurn*, 2> panels{};
    std::array<eng::Text*, 2> counters{};
    eng::GameObject* menuButton = nullptr;
    Common::UISlideMenu* banner = nullptr;
    /// "Drag a stone to flick it", hidden until a person's first turn.
    eng::GameObject* flickHint = nullptr;
    /// Back to the framed board, shown while the view is panned or zoomed away from it.
    eng::GameObject* frameButton = nullptr;
};
/// `janggi` picks the pieces' colours and markers; `side2Key` the localization key of side 2's name.
Hud MakeHud(bool janggi, std::string_view side2Key);

/// Fills the manager's scene references from the parts above.
void Wire(PvpGameManager& manager, const MatchView& view, const SideTemplates& sides, const Hud& hud);

}  // namespace Kit
}  // namespace Pvp
