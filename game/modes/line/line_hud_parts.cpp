/*
 * Both parts ask LineManager for the state instead of being told, the marker each time it is
 * enabled and the chip in each update, and both hide their picture when there is no match.
 */
#include "game/modes/line/line_hud_parts.h"

#include "game/modes/line/line_look.h"
#include "game/modes/line/line_manager.h"

namespace Line {

void LineBannerMarker::OnEnable() {
    const LineManager* m = LineManager::Instance();
    const Player* p = m ? m->CurrentPlayer() : nullptr;
    eng::UiImage* img = img_marker.Get();
    if (!img) return;
    img->gameObject()->SetActive(p && p->GetPlayerInfo());
    if (p && p->GetPlayerInfo()) img->sprite = Look::MarkerSprite(p->GetPlayerInfo()->Order());
}

void LineGoalChip::Update() {
    const LineManager* m = LineManager::Instance();
    // The comparison relies on LinePhase listing the later phases after Announcing.
    const bool on = m && m->phase() >= LinePhase::Announcing;
    if (eng::GameObject* r = root.Get(); r && r->activeSelf() != on) r->SetActive(on);
    if (on)
        if (eng::Text* t = txt_distance.Get()) t->text = UIRankItem::FormatScore(m->goalDistance) + "m";
}

}  // namespace Line
