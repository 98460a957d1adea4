#pragma once
// MeshRenderer component: draws a mesh with a material at its object's world transform. Handles can
// be set in code, or named (meshName, materialName) and looked up in the RenderSystem's registry,
// which is how prefab files refer to them.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/gpu_handle.h"

namespace eng {

class MeshRenderer : public ComponentT<MeshRenderer> {
    SF_COMPONENT(MeshRenderer)
  public:
    MeshHandle mesh{};
    MaterialHandle material{};
    std::string meshName;      ///< used when `mesh` is null: a name registered with the RenderSystem
    std::string materialName;  ///< used when `material` is null
    Color color{1, 1, 1, 1};   ///< tint multiplied with the material colour (e.g. a highlighted stone)
    bool castShadows = true;
    bool receiveShadows = true;
    /// Lit once, not every frame: for an object that never moves whose uvs give each texel one place
    /// (a board's top). See DrawItem::bakedLighting.
    bool bakedLighting = false;
    /// A soft contact shadow on the surface under it instead of the shadow map (a stone). See
    /// DrawItem::contactShadow.
    bool contactShadow = false;
    /// Contact shadows fall on its top (a board's top). See DrawItem::contactSurface.
    bool contactSurface = false;

    template <class V>
    void Fields(V& v) {
        v("mesh", mesh);
        v("material", material);
        v("meshName", meshName);
        v("materialName", materialName);
        v("color", color);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
        v("bakedLighting", bakedLighting);
        v("contactShadow", contactShadow);
        v("contactSurface", contactSurface);
    }

    void OnEnable() override;
};

}  // namespace eng
