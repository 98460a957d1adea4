/*
 * Turns a chain of Builder calls into a read-only PopupInfo, and gives button and animation kinds
 * printable names. Each setter stores one value and returns the builder, so calls can come in any
 * order and the last one for a value wins. Build copies the collected values through the private
 * constructor.
 */
#include "game/ui/popup_info.h"

#include <iterator>
#include <utility>

namespace Container::Popup {

namespace {
// Indexed by the enum's integer value, so the order has to follow PopupButtonType. The popup state
// dump reports buttons by these names.
const char* const kButtonNames[] = {"None",   "Yes",        "No",    "Confirm", "Close", "RePlay",
                                    "GoHome", "FinishGame", "Start", "Next",    "Reward"};
const char* const kAnimationNames[] = {"None", "Alpha", "Scale", "LeftToRight", "TopToBottom"};
}  // namespace

std::string ToString(PopupButtonType type) {
    const int i = static_cast<int>(type);
    // A value outside the table, negative ones included, comes back as its number: 11, one past
    // Reward, gives "11".
    if (i >= 0 && i < static_cast<int>(std::size(kButtonNames))) return kButtonNames[i];
    return std::to_string(i);
}

std::string ToString(PopupAnimationType type) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < static_cast<int>(std::size(kAnimationNames))) return kAnimationNames[i];
    return std::to_string(i);
}

PopupInfo::PopupInfo(const Builder& b)
    : pauseScene_(b.PauseScene),
      title_(b.Title),
      content_(b.Content),
      buttons_(b.Buttons),
      listener_(b.Listener),
      animation_(b.Animation),
      closable_(b.Closable) {}

PopupInfo::Builder& PopupInfo::Builder::SetTitle(std::string title) {
    Title = std::move(title);
    return *this;
}

PopupInfo::Builder& PopupInfo::Builder::SetContent(std::string content) {
    Content = std::move(content);
    return *this;
}

PopupInfo::Builder& PopupInfo::Builder::SetButtons(std::vector<PopupButtonType> buttons) {
    Buttons = std::move(buttons);
    return *this;
}

// Absent is not the same as an empty list: Buttons() then holds no vector, so a reader has to test
// it first.
PopupInfo::Builder& PopupInfo::Builder::SetButtons(std::nullopt_t) {
    Buttons.reset();
    return *this;
}

PopupInfo::Builder& PopupInfo::Builder::SetListener(PopupListener listener) {
    Listener = std::move(listener);
    return *this;
}

PopupInfo::Builder& PopupInfo::Builder::SetAnimation(PopupAnimationType animation) {
    Animation = animation;
    return *this;
}

PopupInfo::Builder& PopupInfo::Builder::SetPauseScene(bool isPause) {
    PauseScene = isPause;
    return *this;
}

PopupInfo::Builder& PopupInfo::Builder::SetClosable(bool closable) {
    Closable = closable;
    return *this;
}

PopupInfo PopupInfo::Builder::Build() const { return PopupInfo(*this); }

}  // namespace Container::Popup
