#pragma once
// Types for the JSON record and prefab loaders, shared by the resources tests and the records fuzz
// target so that both read the same fields: numbers, strings, flags, nested records, lists of lists,
// vectors, rotations, and handles to an object and to a component. Engine only.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sftest {

struct Coord {
    float x = 0, z = 0;
    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("z", z);
    }
};

/// Shaped like a level file; each default shows when its key is absent.
struct Record {
    int mapNumber = 1;
    float limit = 30;
    std::string title = "none";
    bool flag = false;
    std::vector<Coord> coords;
    std::vector<std::vector<int>> grid;
    eng::Vec3 offset{0};
    eng::Quat rotation{1, 0, 0, 0};
    template <class V>
    void Fields(V& v) {
        v("mapNumber", mapNumber);
        v("limit", limit);
        v("title", title);
        v("flag", flag);
        v("coords", coords);
        v("grid", grid);
        v("offset", offset);
        v("rotation", rotation);
    }
};

/// A prefab component with a number, a link to an object and one to another of its kind. Register it
/// (eng::ComponentTypes::Register<Holder>()) before loading a prefab that names it.
struct Holder : eng::ComponentT<Holder> {
    SF_COMPONENT(Holder)
  public:
    float power = 1;
    eng::Handle<eng::GameObject> target;
    eng::Handle<Holder> other;
    template <class V>
    void Fields(V& v) {
        v("power", power);
        v("target", target);
        v("other", other);
    }
};

}  // namespace sftest
