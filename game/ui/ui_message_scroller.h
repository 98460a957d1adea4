#pragma once
// A one-line ticker: one short message at a time rolls up into a window, stays, rolls out at the top,
// and the next one comes in. Messages are drawn at random without repetition until every one has been
// shown; each is looked up in the localization service (its Korean text is the key) before it shows.
// The label is a child of the window; its anchored y is 0 when it sits in the window, -height below
// it and +height above it. The window clips it (give it a RectMask). The draws come from a generator of
// the ticker's own, seeded from the engine's seed and the frame it wakes in.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Container::UI {

class UIMessageScroller : public eng::ComponentT<UIMessageScroller> {
    SF_COMPONENT(UIMessageScroller)
  public:
    struct MessageData {
        /// The Korean text, also the localization key.
        std::string message_kr;

        template <class V>
        void Fields(V& v) {
            v("message_kr", message_kr);
        }
    };

    /// The window; its height is the travel distance.
    eng::Handle<eng::RectTransform> root;
    /// The moving label.
    eng::Handle<eng::Text> txt_message_01;
    /// Seconds of each roll, 0.1 to 3.
    float scrollTime = 1;
    /// Seconds a message stays in the window, 1 to 15.
    float delayTime = 5;
    /// Canvas units: the window's height, taken when the component is created.
    float height = 0;
    /// Every message.
    std::vector<MessageData> list_messageData;
    /// The messages not yet shown in the current round.
    std::vector<MessageData> list_messageDataTemp;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("txt_message_01", txt_message_01);
        v("scrollTime", scrollTime);
        v("delayTime", delayTime);
        v("list_messageData", list_messageData);
    }

    /// Shows a message drawn from the round (a new round when it is empty).
    void LoadMessage();
    /// One cycle: roll in, stay, roll out, then the next message and the next cycle.
    void StartScroll();
    void StopScroll();
    /// Refills the round with every message, in order.
    void ResetData();
    /// Puts the label below the window.
    void ResetPosition();

    /// Messages shown so far (for tests and the dump).
    [[nodiscard]] int shownCount() const { return shown_; }
    /// The key of the message shown now; empty before the first.
    [[nodiscard]] const std::string& currentKey() const { return currentKey_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RollOut();
    void Next();

    /// Its own draws: a ticker on screen must not change what the game's generator gives a match.
    eng::Random random_;
    int shown_ = 0;
    std::string currentKey_;
    bool warnedEmpty_ = false;
};

/// Registers the ticker's component type. Safe to call again.
void RegisterMessageScrollerTypes();

}  // namespace Container::UI
