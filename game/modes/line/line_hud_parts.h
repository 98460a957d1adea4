#pragma once
// Two small pieces of the Line screen that read the match: the marker of the player the banner names,
// and the chip that keeps the goal's distance in view once the match has begun.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace Line {

/// On the banner's card: each time the banner shows, its marker shows the current player's stone.
class LineBannerMarker : public eng::ComponentT<LineBannerMarker> {
    SF_COMPONENT(LineBannerMarker)
  public:
    eng::Handle<eng::UiImage> img_marker;

    template <class V>
    void Fields(V& v) {
        v("img_marker", img_marker);
    }

    void OnEnable() override;
};

/// The goal chip: hidden until the start popup has fixed the goal, then its distance with two decimals.
class LineGoalChip : public eng::ComponentT<LineGoalChip> {
    SF_COMPONENT(LineGoalChip)
  public:
    /// The chip's visible content, and the number on it.
    eng::Handle<eng::GameObject> root;
    eng::Handle<eng::Text> txt_distance;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("txt_distance", txt_distance);
    }

    void Update() override;
};

}  // namespace Line
