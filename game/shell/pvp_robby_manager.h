#pragma once
// The lobby's own component: frame rate, network check, the start button, the back key, the settings
// written at quit, the how-to-play video and the review button.
#include <optional>

#include "engine/core/core.h"
#include "game/core/enum_manager.h"
#include "game/shell/scene_type.h"

namespace Pvp {

class PvpRobbyManager : public eng::ComponentT<PvpRobbyManager> {
    SF_COMPONENT(PvpRobbyManager)
  public:
    /// Stones each side gets in a Go-board duel.
    int alNum = 5;

    template <class V>
    void Fields(V& v) {
        v("alNum", alNum);
    }

    static constexpr int kTargetFrameRate = 30;
    /// Settings written 0 when the application quits.
    static constexpr const char* kFirstKey = "First";
    static constexpr const char* kGameCntKey = "GameCnt";

    /// The scene the start button opens for a map; none for a value outside the table.
    static std::optional<Container::SceneManageMent::SceneType> SceneForMap(EnumManager::Map map);
    /// "eBaduk", "eJanggi", "eLine", "eStage" (the analytics event of the start button).
    static const char* MapName(EnumManager::Map map);

    void OnClicked_Start();
    void OnClicked_HowToPlay();
    void OnClicked_GoPlayStore();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

  private:
    eng::Routine CoStart();
    void AskQuit();
};

}  // namespace Pvp
