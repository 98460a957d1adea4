/*
 * Keeps the map pager, the page dots, the play-mode options and EnumManager::eMap in agreement,
 * with page index and map value as the same number. Start shows the current map first and listens
 * afterwards; from then on a reported page sets eMap and refreshes the options.
 */
#include "game/shell/ui_game_mode.h"

namespace Pvp {

void UIGameMode::Start() {
    SetMap();
    if (auto* vc = viewController.Get()) {
        // A handle, so a report arriving after this component is gone is dropped.
        eng::Handle<UIGameMode> self(this);
        vc->AddListener([self](int page) {
            if (UIGameMode* me = self.Get()) me->OnViewUpdate(page);
        });
    }
}

void UIGameMode::SetMap() {
    const int map = static_cast<int>(EnumManager::eMap);
    if (auto* pc = pageController.Get()) pc->SetCurrentPage(map);
    if (auto* pm = uiPlayMode.Get()) pm->UpdateUI(EnumManager::eMap);
    if (auto* vc = viewController.Get()) vc->OnInitialize(map);
}

void UIGameMode::OnViewUpdate(int pageIndex) {
    // A page the enumeration does not know (a card added to the scene without a map) changes nothing.
    if (pageIndex < 0 || pageIndex > static_cast<int>(EnumManager::Map::eStage)) {
        eng::Log::Warning("UIGameMode: page " + std::to_string(pageIndex) + " is no map");
        return;
    }
    EnumManager::eMap = static_cast<EnumManager::Map>(pageIndex);
    if (auto* pm = uiPlayMode.Get()) pm->UpdateUI(EnumManager::eMap);
}

void UIGameMode::OnDestroy() {
    if (auto* vc = viewController.Get()) vc->RemoveListener();
}

}  // namespace Pvp
