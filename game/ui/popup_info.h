#pragma once
// The description of one popup: title, body, buttons in display order, listener, entrance animation
// and whether the game pauses while it is open. Made once through the nested Builder and read only
// after that.
//
//   PopupManager::Instance->ShowPopup(PopupInfo::Builder()
//       .SetTitle("게임 종료").SetContent(winner)
//       .SetButtons({PopupButtonType::RePlay, PopupButtonType::GoHome})
//       .SetAnimation(PopupAnimationType::Scale)
//       .SetListener([this](PopupButtonType t) { OnClickedGameOverPopup(t); })
//       .Build());
#include <optional>
#include <string>
#include <vector>

#include "game/ui/popup_types.h"

namespace Container::Popup {

class PopupInfo {
  public:
    class Builder {
      public:
        /// Empty title and body, no pause, no animation; buttons and listener absent.
        Builder() = default;

        Builder& SetTitle(std::string title);
        Builder& SetContent(std::string content);
        Builder& SetButtons(std::vector<PopupButtonType> buttons);
        /// Leaves the buttons absent again (shown as no buttons).
        Builder& SetButtons(std::nullopt_t);
        /// An empty function is an absent listener.
        Builder& SetListener(PopupListener listener);
        Builder& SetAnimation(PopupAnimationType animation);
        Builder& SetPauseScene(bool isPause);
        /// The player may dismiss the popup without choosing: the panel shows its round close button and
        /// the back key closes it too (the listener hears Close). Off unless set.
        Builder& SetClosable(bool closable);

        /// A new description holding the builder's current values; the builder can go on being used.
        [[nodiscard]] PopupInfo Build() const;

      private:
        friend class PopupInfo;
        bool PauseScene = false;
        std::string Title;
        std::string Content;
        std::optional<std::vector<PopupButtonType>> Buttons;
        PopupListener Listener;
        PopupAnimationType Animation = PopupAnimationType::None;
        bool Closable = false;
    };

    /// While shown, the game's time scale is 0.
    [[nodiscard]] bool PauseScene() const { return pauseScene_; }
    [[nodiscard]] const std::string& Title() const { return title_; }
    [[nodiscard]] const std::string& Content() const { return content_; }
    /// In display order; absent when the builder never got a list.
    [[nodiscard]] const std::optional<std::vector<PopupButtonType>>& Buttons() const { return buttons_; }
    /// Empty when absent.
    [[nodiscard]] const PopupListener& Listener() const { return listener_; }
    [[nodiscard]] PopupAnimationType Animation() const { return animation_; }
    /// The close button and the back key may dismiss it.
    [[nodiscard]] bool Closable() const { return closable_; }

  private:
    explicit PopupInfo(const Builder& b);

    bool pauseScene_;
    std::string title_;
    std::string content_;
    std::optional<std::vector<PopupButtonType>> buttons_;
    PopupListener listener_;
    PopupAnimationType animation_;
    bool closable_;
};

}  // namespace Container::Popup
