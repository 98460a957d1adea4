#pragma once
// A UI item the player can drag onto drop zones (UIDropzone): it follows the finger, and on release
// either glides into the first success zone that accepts it or glides back home, reporting the outcome.
// Its object always carries a UI image and an opacity group (added when it wakes without them). The
// item's home (position and parent) is what it has when it wakes.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/ease.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_dropzone.h"

namespace Container::UI {

class UIDragBehaviour : public eng::ComponentT<UIDragBehaviour>,
                        public eng::BeginDragHandler,
                        public eng::DragHandler,
                        public eng::EndDragHandler {
    SF_COMPONENT(UIDragBehaviour)
  public:
    using ZoneAction = std::function<void(UIDropzone*)>;

    /// The dragged rectangle (its own, when created).
    eng::Handle<eng::RectTransform> rTfm_this;
    /// Home: the anchored position and the parent when created.
    eng::Vec2 v2_originPos{0, 0};
    eng::Handle<eng::GameObject> tfm_originParent;
    /// Zones that accept the item, tried in order.
    std::vector<eng::Handle<UIDropzone>> arr_successZones;
    /// Zones reported when the item is refused.
    std::vector<eng::Handle<UIDropzone>> arr_failZones;
    /// The zone that holds the item, or absent.
    eng::Handle<UIDropzone> obj_curDropZone;
    /// Run when a drag begins.
    std::vector<std::function<void()>> obj_beginDrag;
    /// Run with the zone when the item has settled in it.
    std::vector<ZoneAction> obj_success;
    /// Run with the fail zone the item was released over (or nullptr) when it is sent home.
    std::vector<ZoneAction> obj_fail;
    /// Seconds of the glide home, 0.1 to 1.
    float fMoveReturnTime = 0.4f;
    /// Seconds of the glide into a zone, 0.1 to 1.
    float fMoveMagnetTime = 0.2f;
    /// Easing of both glides.
    eng::Ease obj_MotionType = eng::Ease::InOutSine;
    /// A number free for the owner's use.
    int Index = 0;

    template <class V>
    void Fields(V& v) {
        v("rTfm_this", rTfm_this);
        v("v2_originPos", v2_originPos);
        v("tfm_originParent", tfm_originParent);
        v("arr_successZones", arr_successZones);
        v("arr_failZones", arr_failZones);
        v("obj_curDropZone", obj_curDropZone);
        v("fMoveReturnTime", fMoveReturnTime);
        v("fMoveMagnetTime", fMoveMagnetTime);
        v("obj_MotionType", obj_MotionType);
        v("Index", Index);
    }

    /// The item takes the pointer (its opacity group blocks hits), so it can be grabbed.
    [[nodiscard]] bool DragPossible() const;

    /// Replaces the three action lists by lists of just these actions (empty ones stay empty).
    void SetListener(std::function<void()> onBeginDrag, ZoneAction onSuccess, ZoneAction onFail);
    void AddSuccessDropZone(UIDropzone* zone);
    /// The success zone at `index`, or nullptr when `index` is not below the array's length.
    [[nodiscard]] UIDropzone* GetSuccessDropZone(int index) const;
    /// Whether the item takes the pointer.
    void SetDragEnable(bool enable);

    /// Sends the item home: out of its zone, back under its home parent, then gliding (`isMotion`) or
    /// jumping to its home position; OnReturn at the end.
    virtual void MoveToOrinPosition(bool isMotion);
    /// Back home: the item takes the pointer again.
    virtual void OnReturn();
    /// Puts the item under the pointer.
    virtual void UpdateDragPosition(const eng::PointerEventData& data);

    void Awake() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

  private:
    eng::OpacityGroup* Group() const;
    void Settle(UIDropzone* zone);
};

}  // namespace Container::UI
