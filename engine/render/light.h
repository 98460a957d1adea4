#pragma once
// Light component: a directional light shining along its object's forward (+z) axis. The first
// enabled light with shadows (else the first light) is the key light; the next one is the fill.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Light : public ComponentT<Light> {
    SF_COMPONENT(Light)
  public:
    Color color{1.0f, 0.92f, 0.78f, 1.0f};  ///< sRGB-ish colour of the light
    float intensity = 1.0f;                 ///< multiplies colour, >= 0
    bool shadows = true;                    ///< soft shadows from this light (key light only)
    float shadowStrength = 0.85f;           ///< 0..1
    float shadowRadius = 8.0f;              ///< world radius around shadowCentre that has shadows
    Vec3 shadowCentre{0, 0, 0};
    float shadowSoftness = 1.5f;  ///< PCF spread in shadow-map texels

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
        v("shadowRadius", shadowRadius);
        v("shadowCentre", shadowCentre);
        v("shadowSoftness", shadowSoftness);
    }

    /// Direction the light travels, world space (the object's forward).
    [[nodiscard]] Vec3 Direction() const;
    void OnEnable() override;
};

}  // namespace eng
