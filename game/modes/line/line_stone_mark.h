#pragma once
// Sits on the Line stone template: tells a player's stone apart by colour and by the number printed on
// its top, and gives the held stone a lighter tint of the same colour.
#include "engine/core/core.h"

namespace Line {

class LineStoneMark : public eng::ComponentT<LineStoneMark> {
    SF_COMPONENT(LineStoneMark)
  public:
    /// The player's number (1..6); 0 before the match flow gives it one.
    int number = 0;
    /// The child that carries the printed number.
    eng::Handle<eng::GameObject> face;

    template <class V>
    void Fields(V& v) {
        v("number", number);
        v("face", face);
    }

    /// Colours the stone for player `k`, prints `k` on its face and tints its player's held stone.
    void SetNumber(int k);
};

}  // namespace Line
