/*
 * Turns the lobby's choices of opponent, computer level and Master into shared state:
 * EnumManager::playerMode, Prefs and GameState. Start restores the stored level and Master choice
 * through ComLevelCheck and MasterCheck, the same methods that take new ones, so a corrected value
 * is written back at once. UpdateUI follows the map and shows the options that belong to it. The
 * stars are drawn from level_ and master_ together, so both checks go through LightStars.
 */
#include "game/shell/ui_play_mode.h"

#include "engine/ui/graphic.h"
#include "game/core/game_state.h"

namespace Pvp {
namespace {
bool IsDuelMap(EnumManager::Map m) { return m == EnumManager::Map::eBaduk || m == EnumManager::Map::eJanggi; }
}  // namespace

void UIPlayMode::ShowLevelPanel(bool on) {
    if (eng::GameObject* g = gbj_level.Get()) g->SetActive(on);
}

void UIPlayMode::Start() {
    const bool vsCom = EnumManager::playerMode == EnumManager::PlayerMode::ePvsCom;
    // The map pager may already have opened on Line or Stage, which have no level to pick.
    ShowLevelPanel(vsCom && IsDuelMap(EnumManager::eMap));
    if (EnumManager::playerMode == EnumManager::PlayerMode::ePvsP)
        if (eng::Toggle* t = toggle_1pvs2p.Get()) t->SetIsOn(true);
    // A stored level outside what the stars can show is brought into range.
    const int level = std::clamp(eng::Prefs::GetInt(kComLevelKey, kDefaultComLevel), 0, maxLevel());
    // With five stars a stored 9 becomes 5; with no stars the level is 0.
    if (eng::Text* t = text_ComLevel.Get()) t->text = kCaption + std::to_string(level);
    ComLevelCheck(level);
    // Only 1 means Master: a damaged value falls back to the level.
    MasterCheck(eng::Prefs::GetInt(kComMasterKey, 0) == 1);
}

void UIPlayMode::UpdateUI(EnumManager::Map map) {
    DisableToggles();
    // Skips a group that the list does not hold or whose object is gone.
    auto show = [this](size_t i) {
        if (i < toggles.size())
            if (eng::GameObject* g = toggles[i].Get()) g->SetActive(true);
    };
    switch (map) {
        case EnumManager::Map::eBaduk:
        case EnumManager::Map::eJanggi:
            show(0);
            ShowLevelPanel(EnumManager::playerMode == EnumManager::PlayerMode::ePvsCom);
            break;
        case EnumManager::Map::eLine:
            show(1);
            ShowLevelPanel(false);
            break;
        case EnumManager::Map::eStage:
            show(2);
            ShowLevelPanel(false);
            break;
    }
}

void UIPlayMode::DisableToggles() {
    for (auto& h : toggles)
        if (eng::GameObject* g = h.Get()) g->SetActive(false);
}

void UIPlayMode::LightStars() {
    for (size_t i = 0; i < comLevel.size(); ++i) {
        eng::GameObject* star = comLevel[i].Get();
        if (!star) continue;
        // Level 3 colours stars 0, 1 and 2; under Master none is coloured, though level_ is kept.
        if (auto* g = star->GetComponentInChildren<eng::Graphic>(true))
            g->color = !master_ && static_cast<int>(i) < level_ ? color_star : eng::Color(1, 1, 1, 1);
    }
}

void UIPlayMode::ComLevelCheck(int index) {
    index = std::clamp(index, 0, maxLevel());
    level_ = index;
    LightStars();
    eng::Prefs::SetInt(kComLevelKey, index);
    GameState::SetComLevel(index);
    if (eng::Text* t = text_ComLevel.Get()) t->text = kCaption + std::to_string(index);
}

void UIPlayMode::OnClickedStar(int index) {
    ComLevelCheck(index);
    // Choosing a level ends Master; this also relights the stars, which stayed white while Master
    // was on.
    MasterCheck(false);
}

void UIPlayMode::MasterCheck(bool on) {
    master_ = on;
    eng::Prefs::SetInt(kComMasterKey, on ? 1 : 0);
    GameState::SetComMaster(on);
    // master_ is already set and the toggle is touched just when it differs, so a toggle listener
    // that calls back here finds the two in agreement and does not set it again.
    if (eng::Toggle* t = toggle_Master.Get(); t && t->isOn != on) t->SetIsOn(on);
    LightStars();
}

void UIPlayMode::OnToggleValueChanged(int index) {
    EnumManager::playerMode = static_cast<EnumManager::PlayerMode>(index);
    ShowLevelPanel(EnumManager::playerMode == EnumManager::PlayerMode::ePvsCom);
}

void UIPlayMode::OnClicked_1PvsCom() {
    ShowLevelPanel(true);
    EnumManager::playerMode = EnumManager::PlayerMode::ePvsCom;
}

void UIPlayMode::OnClicked_1Pvs2P() {
    ShowLevelPanel(false);
    EnumManager::playerMode = EnumManager::PlayerMode::ePvsP;
}

}  // namespace Pvp
