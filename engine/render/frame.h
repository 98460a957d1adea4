#pragma once
// What one frame draws: cameras, lights, draw items, particle emitters and 2D sprite batches.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/lighting.h"

namespace eng {

class ParticleEmitter;
class SpriteBatch;

/// One mesh drawn with one material at one place. Items sharing mesh and material are instanced.
struct DrawItem {
    MeshHandle mesh{};
    MaterialHandle material{};
    glm::mat4 world{1.0f};       ///< local-to-world (left-handed world)
    glm::vec4 tint{1, 1, 1, 1};  ///< multiplies the material's base colour (e.g. a highlighted stone)
    bool castShadow = true;
    bool receiveShadow = true;
    uint32_t layer = 0;  ///< 0..31, tested against the camera's culling mask
    /// The renderer lights the item once into a texture in its uv space (and in full shadow, while a
    /// shadow map falls on it) and draws it from there with at most the shadow map sampled per pixel;
    /// contact shadows are drawn over it. It lights it again when the item, its material or the
    /// scene's lights change. For static, opaque, textured, lit items whose uvs (times the material's
    /// uvScale) lie in 0..1 and never overlap. The highlight is the one seen from straight above.
    bool bakedLighting = false;
    /// Its shadow is a soft round blob on the contact surface under it instead of a place in the
    /// shadow map (while castShadow is on): for discs that rest, slide or hop on a board. The blob lies
    /// offset away from the key light, and spreads and fades as the item rises; with no surface under
    /// it (a stone falling off the board) there is none.
    bool contactShadow = false;
    /// A flat top that contact shadows fall on: the top face of the item's world bounds, within their
    /// x and z extents (a board's top).
    bool contactSurface = false;
    bool operator==(const DrawItem&) const = default;
};

/// Everything one Render call draws. Pointers must stay valid during the call only.
struct FrameDesc {
    glm::ivec2 screenSize{0, 0};  ///< default framebuffer (drawable) size in pixels
    std::vector<CameraDesc> cameras;
    LightingDesc lighting{};
    std::vector<DrawItem> items;
    std::vector<const ParticleEmitter*> particles;
    std::vector<const SpriteBatch*> sprites;  ///< drawn over the window after all cameras, in order
    void Clear() {
        cameras.clear();
        items.clear();
        particles.clear();
        sprites.clear();
    }
};

/// Counters of the last rendered frame.
struct FrameStats {
    int drawCalls = 0;  ///< all passes: shadow, cameras, contact shadows, particles, sprites
    int shadowDrawCalls = 0;
    bool shadowMapUpdated = false;  ///< false when the casters and light were unchanged (map reused)
    int shadowMapSize = 0;          ///< texels per side of the shadow map held after the frame (1: none)
    int contactShadows = 0;         ///< contact shadows drawn, all cameras
    int64_t triangles = 0;          ///< submitted triangles, all passes
    int instances = 0;              ///< mesh instances drawn by cameras
    int particles = 0;
    int skippedItems = 0;       ///< items with a stale mesh or material handle
    int64_t redrawnPixels = 0;  ///< of the window, drawn again (the rest was as in the last frame)
    int64_t screenPixels = 0;   ///< of the window
    double cpuMs = 0;           ///< time spent inside Render
    double frameMs = 0;         ///< time since the previous Render started
};

}  // namespace eng
