/*
 * Shows messages one after another in a single label that slides through a window. LoadMessage
 * picks the text, StartScroll brings the label to y = 0, RollOut holds it and then moves it on to
 * y = height, and Next puts it back at -height and starts over; each move is set off by the end of
 * the one before. list_messageDataTemp holds what is left to show in the current round.
 */
#include "game/ui/ui_message_scroller.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_tweens.h"
#include "game/services/localization_manager.h"

namespace Container::UI {

namespace {
eng::RectTransform* RectOf(const eng::Handle<eng::Text>& text) {
    eng::Text* t = text.Get();
    return t ? t->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
}
}  // namespace

void UIMessageScroller::Awake() {
    eng::Engine& e = eng::Engine::Current();
    // The frame count is mixed in so that scrollers waking in different frames get different
    // orders. The same engine seed and frame give the same order again.
    random_.Seed(e.seed() * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(e.clock().frameCount));
    if (eng::RectTransform* r = root.Get()) height = eng::UiLayout::CurrentSize(*r->gameObject(), 1);
}

void UIMessageScroller::Start() {
    // A window stretched by its anchors has its height only once it has been laid out.
    if (height <= 0)
        if (eng::RectTransform* r = root.Get()) height = eng::UiLayout::CurrentSize(*r->gameObject(), 1);
    if (list_messageData.empty()) {
        eng::Log::Error("UIMessageScroller '" + gameObject()->name + "': no messages to show");
        return;
    }
    LoadMessage();
    StartScroll();
}

void UIMessageScroller::OnDestroy() {
    StopScroll();
    ResetData();
    ResetPosition();
}

void UIMessageScroller::ResetData() { list_messageDataTemp = list_messageData; }

void UIMessageScroller::ResetPosition() {
    if (eng::RectTransform* r = RectOf(txt_message_01))
        r->anchoredPosition = {r->anchoredPosition.x, -height};
}

void UIMessageScroller::LoadMessage() {
    // Refilled only when used up, so three messages are each shown once before one repeats, though
    // the last of a round may also open the next. The second test covers a list with no messages
    // at all.
    if (list_messageDataTemp.empty()) ResetData();
    if (list_messageDataTemp.empty()) return;
    // The upper bound is exclusive: with 3 messages left, i is 0, 1 or 2.
    const int i = random_.Range(0, static_cast<int>(list_messageDataTemp.size()));
    currentKey_ = list_messageDataTemp[static_cast<size_t>(i)].message_kr;
    auto* loc = Container::Localization::LocalizationManager::Instance();
    if (eng::Text* t = txt_message_01.Get()) t->text = loc ? loc->GetText(currentKey_) : std::string();
    list_messageDataTemp.erase(list_messageDataTemp.begin() + i);
    ++shown_;
}

void UIMessageScroller::StartScroll() {
    eng::RectTransform* r = RectOf(txt_message_01);
    if (!r) {
        eng::Log::Error("UIMessageScroller '" + gameObject()->name + "': no label (txt_message_01)");
        return;
    }
    eng::Handle<UIMessageScroller> self(this);
    eng::Tweens::AnchorPos(*r, {r->anchoredPosition.x, 0},
                           {.duration = scrollTime, .ease = eng::Ease::InOutSine, .onComplete = [self] {
                                if (UIMessageScroller* s = self.Get()) s->RollOut();
                            }});
}

void UIMessageScroller::RollOut() {
    eng::RectTransform* r = RectOf(txt_message_01);
    if (!r) return;
    eng::Handle<UIMessageScroller> self(this);
    // The delay is the time the message stands still. A full pass takes 2 * scrollTime +
    // delayTime, so 0.5 and 2 make 3 seconds.
    eng::Tweens::AnchorPos(
        *r, {r->anchoredPosition.x, height},
        {.duration = scrollTime, .ease = eng::Ease::InOutSine, .delay = delayTime, .onComplete = [self] {
             if (UIMessageScroller* s = self.Get()) s->Next();
         }});
}

void UIMessageScroller::Next() {
    // Comes first because StartScroll moves the label from wherever it stands.
    ResetPosition();
    LoadMessage();
    StartScroll();
}

void UIMessageScroller::StopScroll() {
    // The tweens run on the label's object, not on the scroller's, so they have to be stopped
    // there.
    if (eng::Text* t = txt_message_01.Get()) eng::Tweens::KillTarget(*t->gameObject());
}

void RegisterMessageScrollerTypes() { eng::ComponentTypes::Register<UIMessageScroller>(); }

}  // namespace Container::UI
