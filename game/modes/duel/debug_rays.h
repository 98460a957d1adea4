#pragma once
// A development view over a duel: the flick's ray (where the pointer's ray from the main camera hits,
// and the segment from the press anchor to the drag's end that decides the shot, with its length and
// time) and the computer's aim (a line from its chosen stone to its target). Drawn on a canvas of its
// own above the match screen. Off unless switched on: by --debug-rays, or by its key (F3) while the
// development keys are on (--dev).
#include <vector>

#include "engine/core/core.h"
#include "engine/input/key.h"
#include "engine/ui/text.h"

namespace Pvp {

/// Process-wide: whether the rays show (F3 switches it while the development keys are on, --dev).
struct DebugRaysConfig {
    bool shown = false;
};
DebugRaysConfig& DebugRays();

class DebugRayView : public eng::ComponentT<DebugRayView> {
    SF_COMPONENT(DebugRayView)
  public:
    static constexpr eng::Key kToggleKey = eng::Key::F3;

    /// What the view draws this frame (for tests): the flick's segment and the aim line, when shown.
    struct Drawn {
        bool flick = false;
        eng::Vec3 flickFrom{0, 0, 0}, flickTo{0, 0, 0};
        bool pointerHit = false;
        eng::Vec3 hitPoint{0, 0, 0};
        bool aim = false;
        eng::Vec3 aimFrom{0, 0, 0}, aimTo{0, 0, 0};
    };
    [[nodiscard]] const Drawn& drawn() const { return drawn_; }

    void Update() override;
    void LateUpdate() override;

  private:
    void Build();
    void Line(size_t index, const eng::Vec3& from, const eng::Vec3& to, eng::Color color);
    void Mark(size_t index, const eng::Vec3& at, eng::Color color);
    void HideFrom(size_t lines, size_t marks);

    eng::Handle<eng::GameObject> canvas_;
    eng::Handle<eng::Text> label_;
    std::vector<eng::Handle<eng::GameObject>> lines_;
    std::vector<eng::Handle<eng::GameObject>> marks_;
    Drawn drawn_;
};

}  // namespace Pvp
