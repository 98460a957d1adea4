#pragma once
// Opacity, interactivity and hit blocking for a whole subtree, multiplied down the hierarchy.
#include "engine/core/component.h"

namespace eng {

class OpacityGroup : public ComponentT<OpacityGroup> {
    SF_COMPONENT(OpacityGroup)
  public:
    /// 0..1, multiplies every graphic below (and the parents' groups' alpha).
    float alpha = 1.0f;
    /// false: selectables below ignore the pointer (they still block hits when blocksHits holds).
    bool interactable = true;
    /// false: graphics below are invisible to hit testing (clicks go through to what lies beneath).
    bool blocksHits = true;
    /// true: the parents' groups do not apply below this one.
    bool ignoreParentGroups = false;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksHits", blocksHits);
        v("ignoreParentGroups", ignoreParentGroups);
    }
    void Awake() override;
};

}  // namespace eng
