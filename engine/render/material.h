#pragma once
// Surface descriptions and texture creation options.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gpu_handle.h"

namespace eng {

enum class Shading { Lit, Unlit };
enum class BlendMode { Opaque, Alpha, Additive };

/// A surface: base colour times optional texture, Blinn-Phong lit or unlit.
struct MaterialDesc {
    glm::vec4 baseColor{1, 1, 1, 1};  ///< sRGB colour and alpha
    TextureHandle texture{};          ///< null: white
    glm::vec2 uvScale{1, 1};
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;  ///< Alpha/Additive draw after opaque, sorted far to near
    float specular = 0.2f;                ///< highlight strength, 0..1
    float shininess = 32.0f;              ///< Blinn exponent, 1..512 (higher = smaller, sharper highlight)
    float rim = 0.0f;  ///< darkening towards silhouette edges, 0..1 (sells a stone's rim from above)
    bool doubleSided = false;
    /// false: drawn over whatever is in front of it (blended overlays such as an aim arrow; opaque
    /// materials still write depth).
    bool depthTest = true;
};

/// How a texture samples.
struct TextureDesc {
    bool mipmaps = true;
    bool repeat = true;  ///< false: clamp to edge
    bool filter = true;  ///< false: nearest (pixel art, lookup tables)
};

}  // namespace eng
