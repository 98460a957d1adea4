#pragma once
// A side's record: its living stones, name, playing order, score and kind. Built once through
// PlayerInfo::Builder and shared (std::shared_ptr) between the match flow and the side.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

class Al;

enum class PlayerType : int32_t { Player1 = 0, Player2 = 1, Computer = 2, Enemy = 3 };

/// The living stones of a side, held weakly. Shared by reference between the builder, the record and
/// whoever filled it.
using AlList = std::vector<eng::Handle<Al>>;

class PlayerInfo {
  public:
    class Builder;

    AlList& ListOfMyAl() { return *listOfMyAl_; }
    const AlList& ListOfMyAl() const { return *listOfMyAl_; }
    /// The list object itself, to share it with another owner.
    const std::shared_ptr<AlList>& SharedListOfMyAl() const { return listOfMyAl_; }
    /// Replaces the list with `list_al` (shared, not copied). A null list becomes an empty one.
    void SetListOfMyAl(std::shared_ptr<AlList> list_al);
    /// Replaces the list with a new one holding these stones.
    void SetListOfMyAl(const std::vector<Al*>& list_al);
    /// `al` is one of the stones in ListOfMyAl.
    bool IsMyAl(const Al* al) const;
    /// Removes the stone whose object is `alObject`; false when none is listed.
    bool RemoveAlOf(const eng::GameObject* alObject);

    const std::string& Name() const { return name_; }
    int Order() const { return order_; }
    float Score() const { return score_; }
    void SetScore(float score) { score_ = score; }
    PlayerType Type() const { return type_; }

  private:
    PlayerInfo() = default;
    std::shared_ptr<AlList> listOfMyAl_ = std::make_shared<AlList>();
    std::string name_;
    int order_ = 1;
    float score_ = 0.0f;
    PlayerType type_ = PlayerType::Player1;
};

class PlayerInfo::Builder {
  public:
    Builder& SetName(std::string name) {
        name_ = std::move(name);
        return *this;
    }
    Builder& SetOrder(int order) {
        order_ = order;
        return *this;
    }
    /// Shares `list_al` with the record that Build makes.
    Builder& SetListOfMyAl(std::shared_ptr<AlList> list_al) {
        list_ = list_al ? std::move(list_al) : std::make_shared<AlList>();
        return *this;
    }
    Builder& SetListOfMyAl(const std::vector<Al*>& list_al);
    Builder& SetScore(float score) {
        score_ = score;
        return *this;
    }
    Builder& SetPlayerType(PlayerType type) {
        type_ = type;
        return *this;
    }
    /// A new record holding the builder's values (the list shared, not copied).
    std::shared_ptr<PlayerInfo> Build() const;

  private:
    std::shared_ptr<AlList> list_ = std::make_shared<AlList>();
    std::string name_;
    int order_ = 1;
    float score_ = 0.0f;
    PlayerType type_ = PlayerType::Player1;
};
