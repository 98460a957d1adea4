#pragma once
// A stone's material as the duel's scene data names it: a render material registered by name and the
// colour its mesh is tinted with. The colour lives in the tint because the play core tints stones (the
// held stone, the computer's chosen one) by replacing exactly that colour, and restores it afterwards.
#include <string>

#include "engine/core/core.h"

namespace Pvp {

struct AlMaterial {
    /// Name of a material registered with the render system ("" keeps the mesh's own).
    std::string materialName;
    eng::Color color{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("materialName", materialName);
        v("color", color);
    }

    /// Gives the first mesh under `stone` (its own object included, inactive ones too) this material.
    void ApplyTo(eng::GameObject& stone) const;
};

}  // namespace Pvp
