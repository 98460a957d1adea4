#pragma once
// What a person sees while flicking: a soft glow ring under the held stone, and an arrow from the stone
// in the direction of the shot whose length and colour grow with the force the release would give
// (the controller's own rules: drag length, and the time the drag has taken so far). Drawing only; the
// controller alone decides the shot. A shot can also be shown for a while without a drag (the stage's
// hint): the same ring and arrow, as a flick of that force would draw them.
#include "engine/core/core.h"

class Al;
class AlController;

namespace Pvp {

class PvpGameManager;

class FlickAim : public eng::ComponentT<FlickAim> {
    SF_COMPONENT(FlickAim)
  public:
    /// Arrow length (world units) at the weakest and at the strongest flick.
    static constexpr float kMinArrow = 0.6f, kMaxArrow = 4.0f;
    /// Height of the arrow over the board top: above every stone and piece.
    static constexpr float kArrowLift = 0.45f;
    /// The duel whose sides' controllers are watched.
    eng::Handle<PvpGameManager> manager;
    /// Without a duel: the parent of the sides whose controllers are watched (a Line match's players).
    eng::Handle<eng::GameObject> sides;
    /// Height of the surface the ring and the arrow lie on (the duel's board top unless set).
    float surfaceY;

    FlickAim();

    template <class V>
    void Fields(V& v) {
        v("manager", manager);
        v("sides", sides);
        v("surfaceY", surfaceY);
    }

    /// The force a release now would give, from 0 (weakest) to 1 (strongest); negative when the drag is
    /// too short to shoot.
    static float ForceFraction(const AlController& c);
    /// Colour of the arrow for a force fraction: pale gold, through orange, to red.
    static eng::Color ArrowColor(float fraction);

    /// The force fraction (as ForceFraction) of a shot vector of length `strength`.
    static float FractionOfStrength(float strength);

    /// Shows `shot` (a shot vector, as the controller gives Al::Shot) from `al` for `seconds` of game
    /// time; a stone held meanwhile shows its own flick instead.
    void ShowShot(const Al& al, const eng::Vec3& shot, float seconds);
    /// A shown shot is in view (not hidden by a flick in hand, its time not up).
    [[nodiscard]] bool shotShown() const;

    [[nodiscard]] bool ringShown() const;
    [[nodiscard]] bool arrowShown() const;
    /// The arrow's length (world units) and direction (unit, horizontal) while shown.
    [[nodiscard]] float arrowLength() const { return length_; }
    [[nodiscard]] eng::Vec3 arrowDirection() const { return direction_; }
    [[nodiscard]] eng::Color arrowColor() const { return color_; }

    void Awake() override;
    void LateUpdate() override;

  private:
    /// The controller holding a stone now, if any.
    AlController* Holding() const;
    void Hide();
    /// The ring under `al` and, for a force fraction >= 0 along the unit `direction`, the arrow.
    void Draw(const Al& al, eng::Vec3 direction, float force);

    eng::Handle<Al> shownAl_;
    eng::Vec3 shownShot_{0, 0, 0};
    double shownUntil_ = -1;
    bool showingShot_ = false;

    eng::Handle<eng::GameObject> ring_, shaft_, head_;
    float length_ = 0;
    eng::Vec3 direction_{0, 0, 1};
    eng::Color color_{1, 1, 1, 1};
};

}  // namespace Pvp
