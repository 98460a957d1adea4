#pragma once
// A slot that UI items (UIDragBehaviour) can be dropped into: it decides whether an item released over
// it is accepted (by distance or by overlap), remembers the item it holds, and may lock that item in
// place. Configured by scene data.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace Container::UI {

class UIDragBehaviour;

/// What a filled zone does with a further item.
enum class DropZoneType : int32_t {
    Replaceable = 0,     ///< the held item is pushed back home and the new one placed
    NotReplaceable = 1,  ///< a filled zone accepts nothing more, and its item can no longer be dragged
};

/// How a zone tests an item released over it.
enum class DropCheckType : int32_t {
    Distance = 0,  ///< the item's centre lies within fCheckDistance of the zone's
    Overlap = 1,   ///< the two rectangles overlap
};

class UIDropzone : public eng::ComponentT<UIDropzone> {
    SF_COMPONENT(UIDropzone)
  public:
    /// Canvas units in one unit of fCheckDistance. Screen-space UI has no world units of its own: its
    /// positions are pixels, which would make the limit's range (1 to 10) a needle's point on a phone and
    /// depend on its resolution; in canvas units it is the same on every screen.
    static constexpr float kCanvasUnitsPerUnit = 10;

    DropZoneType obj_DropZoneType = DropZoneType::Replaceable;
    DropCheckType obj_checkType = DropCheckType::Distance;
    /// Distance test: the largest distance accepted (exclusive), 1 to 10 units of kCanvasUnitsPerUnit.
    float fCheckDistance = 1;
    /// Run when an item is placed in the zone.
    std::vector<std::function<void()>> obj_dropped;
    /// The zone's rectangle (its own, when created).
    eng::Handle<eng::RectTransform> rTfm_this;
    /// The item the zone holds, or absent.
    eng::Handle<eng::RectTransform> rTfm_fill;
    /// A number free for the owner's use.
    int Index = 0;

    template <class V>
    void Fields(V& v) {
        v("obj_DropZoneType", obj_DropZoneType);
        v("obj_checkType", obj_checkType);
        v("fCheckDistance", fCheckDistance);
        v("rTfm_this", rTfm_this);
        v("rTfm_fill", rTfm_fill);
        v("Index", Index);
    }

    /// An item is held.
    [[nodiscard]] bool IsFill() const { return rTfm_fill.IsValid(); }
    [[nodiscard]] eng::RectTransform* FillRect() const { return rTfm_fill.Get(); }
    /// The drag behaviour of the held item, or nullptr.
    [[nodiscard]] UIDragBehaviour* DragBehaviour() const;

    /// Appends an action to obj_dropped.
    void AddDropListener(std::function<void()> dropped);
    /// Holds `itemRect`; a NotReplaceable zone locks it (it stops taking the pointer); runs obj_dropped.
    void DropObject(eng::RectTransform* itemRect);
    /// Forgets the held item.
    void UnsetObject();
    /// Whether an item released as `itemRect` is accepted here.
    virtual bool CheckDrop(eng::RectTransform* itemRect);

    void Awake() override;
};

/// "Replaceable", "NotReplaceable"; "Distance", "Overlap"; the number for other values.
std::string ToString(DropZoneType type);
std::string ToString(DropCheckType type);

}  // namespace Container::UI
