/*
 * Carries an item through a drag and settles where it ends. OnBeginDrag stops the item's opacity
 * group from blocking hits and frees its zone, OnDrag follows the pointer, and OnEndDrag starts a
 * glide either to a zone, finished by Settle, or home, finished by OnReturn. Both endings make the
 * item take the pointer again. The item's obj_curDropZone and the zone's held item describe the
 * same bond, so they are set and cleared together.
 */
#include "game/ui/ui_drag_behaviour.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"

namespace Container::UI {

void UIDragBehaviour::Awake() {
    if (!gameObject()->GetComponent<eng::UiImage>()) gameObject()->AddComponent<eng::UiImage>();
    if (!gameObject()->GetComponent<eng::OpacityGroup>()) gameObject()->AddComponent<eng::OpacityGroup>();
    auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    rTfm_this = eng::Handle<eng::RectTransform>(rect);
    // Home is read once, so an item that code moves later still returns to this spot unless
    // v2_originPos is changed too.
    if (rect) v2_originPos = rect->anchoredPosition;
    eng::Transform* parent = transform().parent();
    tfm_originParent = eng::Handle<eng::GameObject>(parent ? &parent->gameObject() : nullptr);
}

eng::OpacityGroup* UIDragBehaviour::Group() const { return gameObject()->GetComponent<eng::OpacityGroup>(); }

bool UIDragBehaviour::DragPossible() const {
    const eng::OpacityGroup* g = Group();
    return g && g->blocksHits;
}

void UIDragBehaviour::SetDragEnable(bool enable) {
    if (eng::OpacityGroup* g = Group()) g->blocksHits = enable;
}

void UIDragBehaviour::SetListener(std::function<void()> onBeginDrag, ZoneAction onSuccess,
                                  ZoneAction onFail) {
    obj_beginDrag.clear();
    obj_success.clear();
    obj_fail.clear();
    // Empty functions are not stored, so a call with three empty ones just clears the lists.
    if (onBeginDrag) obj_beginDrag.push_back(std::move(onBeginDrag));
    if (onSuccess) obj_success.push_back(std::move(onSuccess));
    if (onFail) obj_fail.push_back(std::move(onFail));
}

void UIDragBehaviour::AddSuccessDropZone(UIDropzone* zone) {
    arr_successZones.push_back(eng::Handle<UIDropzone>(zone));
}

UIDropzone* UIDragBehaviour::GetSuccessDropZone(int index) const {
    // A valid index can still give nullptr, when the zone behind the handle is gone.
    if (index < 0 || index >= static_cast<int>(arr_successZones.size())) return nullptr;
    return arr_successZones[static_cast<size_t>(index)].Get();
}

void UIDragBehaviour::OnBeginDrag(eng::PointerEventData& e) {
    // Walks a copy, because an action may call SetListener, which clears the list itself.
    const auto begin = obj_beginDrag;
    for (const auto& a : begin)
        if (a) a();
    // What lies under the item must be found while it is carried.
    SetDragEnable(false);
    transform().SetAsLastSibling();
    // The zone is freed as soon as the item is lifted. Otherwise a NotReplaceable zone would count
    // as filled on release and refuse its own item.
    if (UIDropzone* zone = obj_curDropZone.Get()) zone->UnsetObject();
    obj_curDropZone.Reset();
    UpdateDragPosition(e);
}

void UIDragBehaviour::OnDrag(eng::PointerEventData& e) { UpdateDragPosition(e); }

void UIDragBehaviour::UpdateDragPosition(const eng::PointerEventData& data) {
    // A screen-space canvas: the item's plane is the screen, and world positions are its pixels.
    const eng::Vec3 here = transform().position();
    transform().SetPosition({data.position.x, data.position.y, here.z});
}

void UIDragBehaviour::OnEndDrag(eng::PointerEventData&) {
    eng::RectTransform* item = rTfm_this.Get();
    // The first zone that accepts wins, so the order of arr_successZones decides between zones
    // that lie close together.
    for (const auto& h : arr_successZones) {
        UIDropzone* zone = h.Get();
        if (!zone || !zone->CheckDrop(item)) continue;
        // The item already in the zone goes home first and clears the zone through its own
        // obj_curDropZone, well before Settle puts the new one in.
        if (UIDragBehaviour* held = zone->DragBehaviour(); held && held != this)
            held->MoveToOrinPosition(true);
        const eng::Vec3 target = zone->transform().position();
        eng::Handle<UIDragBehaviour> self(this);
        eng::Handle<UIDropzone> z(zone);
        eng::Tweens::KillTarget(*gameObject());
        // The zone is not filled until the glide ends and Settle runs. Up to then the item does
        // not block hits, so it cannot be grabbed on the way.
        eng::Tweens::Move(transform(), {target.x, target.y, transform().position().z},
                          {.duration = fMoveMagnetTime, .ease = obj_MotionType, .onComplete = [self, z] {
                               if (UIDragBehaviour* d = self.Get()) d->Settle(z.Get());
                           }});
        return;
    }
    MoveToOrinPosition(true);
    UIDropzone* failed = nullptr;
    for (const auto& h : arr_failZones)
        if (UIDropzone* zone = h.Get(); zone && zone->CheckDrop(item)) {
            failed = zone;
            break;
        }
    // These actions run once the way home has begun, not when it ends, and they run even if no
    // fail zone was hit; `failed` is then nullptr.
    const auto fail = obj_fail;
    for (const auto& a : fail)
        if (a) a(failed);
}

void UIDragBehaviour::Settle(UIDropzone* zone) {
    // Must come before DropObject: a NotReplaceable zone switches the pointer off again there, and
    // the reverse order would undo that lock.
    SetDragEnable(true);
    if (!zone) {
        // The zone went away during the glide: the item has nowhere to settle.
        MoveToOrinPosition(true);
        return;
    }
    obj_curDropZone = eng::Handle<UIDropzone>(zone);
    zone->DropObject(rTfm_this.Get());
    const auto success = obj_success;
    for (const auto& a : success)
        if (a) a(zone);
}

void UIDragBehaviour::MoveToOrinPosition(bool isMotion) {
    if (UIDropzone* zone = obj_curDropZone.Get()) zone->UnsetObject();
    obj_curDropZone.Reset();
    // If the home parent no longer exists, the item stays under its present parent and only its
    // position is restored.
    if (eng::GameObject* home = tfm_originParent.Get(); home && transform().parent() != &home->transform())
        transform().SetParent(&home->transform(), true);
    eng::RectTransform* rect = rTfm_this.Get();
    eng::Tweens::KillTarget(*gameObject());
    // With no rectangle there is nothing to move, but OnReturn still has to run, as it makes the
    // item take the pointer again.
    if (!rect) {
        OnReturn();
        return;
    }
    if (isMotion) {
        // The glide starts from the anchored position; a drag moved only the transform since the last
        // layout pass, so let a pass take that move over first.
        if (eng::UiSystem* ui = eng::UiSystem::Find()) ui->Layout();
        eng::Handle<UIDragBehaviour> self(this);
        eng::Tweens::AnchorPos(*rect, v2_originPos,
                               {.duration = fMoveReturnTime, .ease = obj_MotionType, .onComplete = [self] {
                                    if (UIDragBehaviour* d = self.Get()) d->OnReturn();
                                }});
    } else {
        rect->anchoredPosition = v2_originPos;
        OnReturn();
    }
}

// An override has to call this or enable the item itself, or an item sent home after a drag can't
// be grabbed again.
void UIDragBehaviour::OnReturn() { SetDragEnable(true); }

}  // namespace Container::UI
