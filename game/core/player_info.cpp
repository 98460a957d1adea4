/*
 * Fills a side's stone list, finds stones in it and takes fallen ones out. Each way of setting the
 * list puts a real object in place, an empty one for null, because the lookups dereference it
 * unchecked. Build hands on the list object itself, so a stone removed through the record is gone
 * from the builder's list too.
 */
#include "game/core/player_info.h"

#include <algorithm>

#include "game/core/al.h"

namespace {
std::shared_ptr<AlList> ListOf(const std::vector<Al*>& stones) {
    auto list = std::make_shared<AlList>();
    for (Al* al : stones)
        if (al) list->push_back(eng::Handle<Al>(al));
    return list;
}
}  // namespace

void PlayerInfo::SetListOfMyAl(std::shared_ptr<AlList> list_al) {
    listOfMyAl_ = list_al ? std::move(list_al) : std::make_shared<AlList>();
}

void PlayerInfo::SetListOfMyAl(const std::vector<Al*>& list_al) { listOfMyAl_ = ListOf(list_al); }

bool PlayerInfo::IsMyAl(const Al* al) const {
    if (!al) return false;
    eng::Handle<Al> h(al);
    return std::find(listOfMyAl_->begin(), listOfMyAl_->end(), h) != listOfMyAl_->end();
}

bool PlayerInfo::RemoveAlOf(const eng::GameObject* alObject) {
    if (!alObject) return false;
    auto& list = *listOfMyAl_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        Al* al = it->Get();
        // A handle whose stone is already destroyed gives null and is passed over; it stays in the
        // list.
        if (al && al->gameObject() == alObject) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

PlayerInfo::Builder& PlayerInfo::Builder::SetListOfMyAl(const std::vector<Al*>& list_al) {
    list_ = ListOf(list_al);
    return *this;
}

std::shared_ptr<PlayerInfo> PlayerInfo::Builder::Build() const {
    // The constructor is private, so std::make_shared could not call it; the nested Builder can.
    std::shared_ptr<PlayerInfo> info(new PlayerInfo());
    info->listOfMyAl_ = list_;
    info->name_ = name_;
    info->order_ = order_;
    info->score_ = score_;
    info->type_ = type_;
    return info;
}
