#pragma once
// A level of Stage mode as its file holds it: the level number, the shots allowed, the map, and the
// player's and the targets' stones. Keys are the field names below (`enemys` included); absent keys
// keep the defaults, other keys are ignored.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

/// The stone models of the resource folder MapParts/, by name.
enum class CreateType : int32_t { Empty = 0, PlayerAl = 1, EnemyAl = 2 };

/// "PlayerAl", "EnemyAl" (the model's name and the created object's); "Empty" for Empty.
const char* CreateTypeName(CreateType type);

namespace Stage {

/// A grid cell; carried in the file, not used when the level is built.
class Coordinate {
  public:
    int32_t row = 0;
    int32_t col = 0;

    Coordinate() = default;
    Coordinate(int32_t r, int32_t c) : row(r), col(c) {}

    template <class V>
    void Fields(V& v) {
        v("row", row);
        v("col", col);
    }
};

/// One of the player's stones.
class PlayerData {
  public:
    eng::Vec3 position{0, 0, 0};  ///< world position
    Coordinate coordinate;

    PlayerData() = default;
    PlayerData(const eng::Vec3& p, const Coordinate& c) : position(p), coordinate(c) {}

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("coordinate", coordinate);
    }
};

/// One target stone.
class EnemyData {
  public:
    eng::Vec3 position{0, 0, 0};
    Coordinate coordinate;
    /// Carried in the file; nothing reads it.
    bool isMovePossible = false;

    EnemyData() = default;
    EnemyData(const eng::Vec3& p, const Coordinate& c) : position(p), coordinate(c) {}

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("coordinate", coordinate);
        v("isMovePossible", isMovePossible);
    }
};

class StageData {
  public:
    int32_t Level = 1;      ///< shown in the stage display
    int32_t Chance = 1;     ///< shots the player has
    int32_t MapNumber = 1;  ///< the map model Map/Map_<MapNumber>
    std::vector<PlayerData> players;
    std::vector<EnemyData> enemys;

    void AddPlayer(const PlayerData& data) { players.push_back(data); }
    void AddEnemy(const EnemyData& data) { enemys.push_back(data); }

    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("Chance", Chance);
        v("MapNumber", MapNumber);
        v("players", players);
        v("enemys", enemys);
    }
};

}  // namespace Stage
