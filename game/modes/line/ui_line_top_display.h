#pragma once
// The ranking list at the top of the Line screen: one row per player who has had a turn, nearest to the
// goal first. The match flow adds the player who has just flicked and asks for a new ranking; a player
// whose stone fell off the lane shows the fallen mark instead of a distance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/core/player.h"
#include "game/core/player_info.h"

namespace Line {

/// One row of the ranking: the position number, the player's name and the distance (or the fallen mark).
class UIRankItem : public eng::ComponentT<UIRankItem> {
    SF_COMPONENT(UIRankItem)
  public:
    /// The position number (written once, when the row is made).
    eng::Handle<eng::Text> txt_rank;
    eng::Handle<eng::Text> txt_name;
    /// The distance with two decimals, or the fallen mark.
    eng::Handle<eng::Text> txt_score;
    /// The look of the row (may be absent): the player's stone as a marker (its colour and number), the
    /// unit after the distance, and the chip that stands behind the fallen mark.
    eng::Handle<eng::UiImage> img_marker;
    eng::Handle<eng::Text> txt_unit;
    eng::Handle<eng::GameObject> gbj_fallen;

    template <class V>
    void Fields(V& v) {
        v("txt_rank", txt_rank);
        v("txt_name", txt_name);
        v("txt_score", txt_score);
        v("img_marker", img_marker);
        v("txt_unit", txt_unit);
        v("gbj_fallen", gbj_fallen);
    }

    /// Position = info.Order, name, and the score with two decimals.
    void SetInfo(const PlayerInfo& info);
    void SetName(const std::string& name);
    void SetScore(float score);
    /// As SetScore(score) while `isAlive`; otherwise the fallen mark, the localized "낙".
    void SetScore(float score, bool isAlive);
    /// The marker shows player `order`'s stone.
    void SetMarker(int order);

    /// The score as the rows show it: two decimals ("3.25", "7.00").
    static std::string FormatScore(float score);
};

class UILineTopDisplay : public eng::ComponentT<UILineTopDisplay> {
    SF_COMPONENT(UILineTopDisplay)
  public:
    /// Parent of the rows; hidden until the first row is added.
    eng::Handle<eng::RectTransform> root_rank;
    /// Template cloned for every row.
    eng::Handle<UIRankItem> rank_origin;
    /// The ranked players; after UpdateRanking in ranking order.
    std::vector<eng::Handle<Player>> mPlayers;
    /// The rows, top to bottom, in creation order.
    std::vector<eng::Handle<UIRankItem>> mList_RankItem;

    template <class V>
    void Fields(V& v) {
        v("root_rank", root_rank);
        v("rank_origin", rank_origin);
        v("mPlayers", mPlayers);
        v("mList_RankItem", mList_RankItem);
    }

    /// Shows the list and appends a row for `player`.
    void AddPlayer(Player* player);
    /// Sorts the players by score, nearest first, and refreshes every row.
    void UpdateRanking();
    /// The ranked players (in the order of the last UpdateRanking); absent when the list is empty.
    [[nodiscard]] const std::vector<eng::Handle<Player>>* GetRanking() const;
};

}  // namespace Line
