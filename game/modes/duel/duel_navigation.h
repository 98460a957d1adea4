#pragma once
// The navigator camera in a duel: an on-screen toggle ("View") switches between the match camera and a
// navigator camera of its own. While navigation is on, the navigator's camera draws, one finger orbits
// it and two fingers zoom it, the flick controllers read nothing (the navigator tells them over the
// bus), the match camera keeps its own course (fly-in, turn views) without taking gestures, and a cue
// says what is going on: a breathing frame round the screen and a note over the toggle. Switched on,
// the navigator starts from the match camera's view; switched off, it glides back to the match camera's
// view as it is then, and the match camera draws again.
#include "engine/core/core.h"
#include "engine/ui/toggle.h"
#include "game/camera/camera_navigator.h"
#include "game/camera/multi_touch_camera.h"

namespace Pvp {

class DuelNavigation : public eng::ComponentT<DuelNavigation> {
    SF_COMPONENT(DuelNavigation)
  public:
    /// Seconds of the glide back to the match camera's view (real time: a paused game still lands).
    static constexpr float kReturnSeconds = 0.35f;

    eng::Handle<Common::CameraNavigator> navigator;
    eng::Handle<Common::MultiTouchCamera> matchCamera;
    eng::Handle<eng::Toggle> toggle;
    /// Shown while navigation is on.
    eng::Handle<eng::GameObject> cue;

    template <class V>
    void Fields(V& v) {
        v("navigator", navigator);
        v("matchCamera", matchCamera);
        v("toggle", toggle);
        v("cue", cue);
    }

    /// Navigation is on (the toggle's last change).
    [[nodiscard]] bool navigating() const { return on_; }
    /// The navigator's camera draws (while on, and during the glide back).
    [[nodiscard]] bool navigatorShown() const { return shown_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void OnToggle(bool on);
    /// The navigator takes the match camera's pivot, distance and angles.
    void SyncToMatch();
    void Show(bool navigatorCamera);

    bool on_ = false;
    bool shown_ = false;
    bool returning_ = false;
    float returnTime_ = 0;
    eng::Vec3 returnFrom_{0, 0, 0};
    eng::Quat returnFromRot_ = eng::Rotation::identity;
    int token_ = 0;
};

namespace Kit {
struct MatchView;
struct Hud;

/// The toggle (bottom left of the duel screen), the cue, the navigator camera with its own pivot and the
/// component that ties them to the match camera. Call after the match camera and the HUD are made.
DuelNavigation* MakeNavigation(const MatchView& view, const Hud& hud);
}  // namespace Kit

}  // namespace Pvp
