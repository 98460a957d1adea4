/*
 * Builds and refreshes the ranking rows. Players and rows sit in two parallel lists: AddPlayer
 * appends to both, while UpdateRanking sorts only the players and then writes player i into row i,
 * so the rows themselves keep their places. The position text is set only when a row is made;
 * name, score and marker are rewritten at each ranking.
 */
#include "game/modes/line/ui_line_top_display.h"

#include <algorithm>
#include <cstdio>

#include "game/modes/line/line_look.h"
#include "game/modes/line/line_texts.h"
#include "game/services/localization_manager.h"

namespace Line {

// ---- UIRankItem ----

std::string UIRankItem::FormatScore(float score) {
    // snprintf cuts a longer text to fit the buffer, terminator included. A score of 3.256 gives
    // "3.26".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(score));
    return buf;
}

void UIRankItem::SetInfo(const PlayerInfo& info) {
    if (eng::Text* t = txt_rank.Get()) t->text = std::to_string(info.Order());
    SetName(info.Name());
    SetScore(info.Score());
    SetMarker(info.Order());
}

void UIRankItem::SetName(const std::string& name) {
    if (eng::Text* t = txt_name.Get()) t->text = name;
}

void UIRankItem::SetScore(float score) {
    if (eng::Text* t = txt_score.Get()) t->text = FormatScore(score);
    // The row may have shown a fallen player before, so the unit is brought back and the chip
    // hidden.
    if (eng::Text* u = txt_unit.Get()) u->gameObject()->SetActive(true);
    if (eng::GameObject* chip = gbj_fallen.Get()) chip->SetActive(false);
}

void UIRankItem::SetScore(float score, bool isAlive) {
    if (isAlive) {
        SetScore(score);
        return;
    }
    // Without a localization manager the text is empty, but the chip still marks the row as
    // fallen.
    auto* loc = Container::Localization::LocalizationManager::Instance();
    if (eng::Text* t = txt_score.Get())
        t->text = loc ? loc->GetText(std::string(Texts::Fallen)) : std::string();
    if (eng::Text* u = txt_unit.Get()) u->gameObject()->SetActive(false);
    if (eng::GameObject* chip = gbj_fallen.Get()) chip->SetActive(true);
}

void UIRankItem::SetMarker(int order) {
    if (eng::UiImage* m = img_marker.Get()) m->sprite = Look::MarkerSprite(order);
}

// ---- UILineTopDisplay ----

void UILineTopDisplay::AddPlayer(Player* player) {
    eng::RectTransform* root = root_rank.Get();
    const UIRankItem* origin = rank_origin.Get();
    if (!player || !root || !origin) {
        eng::Log::Warning("UILineTopDisplay: AddPlayer without a player, root_rank or rank_origin");
        return;
    }
    root->gameObject()->SetActive(true);
    eng::GameObject* row = eng::Instantiate(*origin->gameObject(), &root->transform());
    row->transform().SetAsLastSibling();
    row->transform().localScale = eng::Vec3(1, 1, 1);
    // The template may be kept inactive, so the clone is switched on explicitly.
    row->SetActive(true);
    auto* item = row->GetComponent<UIRankItem>();
    if (item && player->GetPlayerInfo()) item->SetInfo(*player->GetPlayerInfo());
    // Appended even if the clone has no UIRankItem, so that row i still belongs to player i.
    mList_RankItem.emplace_back(item);
    mPlayers.emplace_back(player);
}

void UILineTopDisplay::UpdateRanking() {
    // Scores sort in ascending order: 3.25, 1.50, 7.00 become 1.50, 3.25, 7.00. The 0 for a
    // missing player keeps the comparison defined for every handle.
    auto score = [](const eng::Handle<Player>& h) {
        const Player* p = h.Get();
        return p && p->GetPlayerInfo() ? p->GetPlayerInfo()->Score() : 0.0f;
    };
    // Equal scores may come out in any order; a stable sort keeps the order of the last ranking, so a
    // replay of the same match shows the same table.
    std::stable_sort(
        mPlayers.begin(), mPlayers.end(),
        [&](const eng::Handle<Player>& a, const eng::Handle<Player>& b) { return score(a) < score(b); });
    // Both lists are also scene fields and could differ in length, so only the common part is
    // walked.
    const size_t n = std::min(mPlayers.size(), mList_RankItem.size());
    for (size_t i = 0; i < n; ++i) {
        UIRankItem* row = mList_RankItem[i].Get();
        const Player* p = mPlayers[i].Get();
        if (!row || !p || !p->GetPlayerInfo()) continue;
        const PlayerInfo& info = *p->GetPlayerInfo();
        row->SetName(info.Name());
        row->SetScore(info.Score(), p->IsAlStillAlive());
        row->SetMarker(info.Order());
    }
}

const std::vector<eng::Handle<Player>>* UILineTopDisplay::GetRanking() const {
    // The pointer leads to the live list, which the next UpdateRanking reorders; callers must
    // check for null.
    return mPlayers.empty() ? nullptr : &mPlayers;
}

}  // namespace Line
