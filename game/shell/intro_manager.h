#pragma once
// The boot scene's component: checks the network, keeps the screen awake, loads the persistent service
// scene, lets the app store update the app on Android, then asks the scene loader for the lobby.
#include "engine/core/core.h"
#include "engine/ui/text.h"

class IntroManager : public eng::ComponentT<IntroManager> {
    SF_COMPONENT(IntroManager)
  public:
    /// The no-network message, hidden at start.
    eng::Handle<eng::GameObject> obj_NetworkPopup;
    /// The body text of that message.
    eng::Handle<eng::Text> ui_NetworkPopupBody;

    template <class V>
    void Fields(V& v) {
        v("obj_NetworkPopup", obj_NetworkPopup);
        v("ui_NetworkPopupBody", ui_NetworkPopupBody);
    }

    /// Body of the no-network message on a Korean device.
    static constexpr const char* kNoNetworkKorean = "네트워크 연결을 확인 후 재접속 해주세요.";

    void Start() override;
    /// Quits the application (the no-network message's button).
    void OnClicked_ExitConfirm();

    /// Boot went as far as asking for the lobby.
    [[nodiscard]] bool bootFinished() const { return finished_; }

  private:
    eng::Routine CoBoot();
    bool finished_ = false;
};
