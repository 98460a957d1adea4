#pragma once
// The loading service: full-screen waiting overlays, shown and hidden by kind.
//   LoadingManager::Instance->ShowLoading(LoadingType::Common, nullptr);   // ... HideLoading();
//   auto load = eng::SceneManager::LoadSceneAsync("AlStage");
//   LoadingManager::Instance->ShowLoading(LoadingType::Scene, load);       // hides itself when done
// When created it registers the overlays (Loading components) on active objects among its own object
// and its children, each under its type; the first one of a type wins.
#include <map>

#include "engine/core/core.h"
#include "game/shell/loading.h"

namespace Container::Loading {

class LoadingManager : public eng::ComponentT<LoadingManager> {
    SF_COMPONENT(LoadingManager)
  public:
    /// The registered service, or nullptr. Set when created (replacing an earlier one), cleared when
    /// destroyed.
    static inline LoadingManager* Instance = nullptr;

    /// The registered overlays by type.
    std::map<LoadingType, eng::Handle<Loading>> dic_loading;

    /// Shows the overlay of `type`, which follows `operation` (absent allowed), and returns it; absent,
    /// with a log line, when no overlay has that type.
    Loading* ShowLoading(LoadingType type, eng::AsyncOp operation = nullptr);
    /// Hides every registered overlay.
    void HideLoading();
    /// Hides `loading` when it is a registered overlay.
    void HideLoading(Loading* loading);
    /// The overlay registered under `type`, or nullptr.
    [[nodiscard]] Loading* GetLoading(LoadingType type) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Container::Loading
