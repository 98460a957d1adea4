#pragma once
// Internal state of Renderer, shared by the renderer_*.cpp files.
#include <GLES3/gl3.h>

#include <chrono>
#include <glm/mat4x4.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/resource_pool.h"
#include "engine/render/sprite_batch.h"

namespace eng {

namespace render_detail {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    glm::vec3 boundsMin{0}, boundsMax{0};  // of the positions, local space
    // The heights (local y) between which the mesh is as wide as it gets around its vertical axis:
    // what throws a stone's contact shadow (its bevelled rims and domed faces are narrower).
    float fullWidthLow = 0, fullWidthHigh = 0;
};

// Corner `i` (0..7: bit 0 x, bit 1 y, bit 2 z at the max) of the box from `mn` to `mx`.
inline glm::vec3 BoxCorner(const glm::vec3& mn, const glm::vec3& mx, int i) {
    return {(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
}

// Uploads a mesh (interleaved position, normal, uv; instance attributes 3..7 set per draw).
GpuMesh UploadMesh(const MeshData& data);

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    TextureDesc desc{};
    bool ownedByTarget = false;  // colour/depth of a render texture: destroyed with it
};

struct GpuRenderTexture {
    GLuint fbo = 0;
    GLuint depthRenderbuffer = 0;
    TextureHandle color, depth;
    int width = 0, height = 0;
};

// Per-instance vertex data of the lit and depth programs.
struct InstanceData {
    glm::mat4 world;
    glm::vec4 tint;
};

struct LitUniforms {
    GLint viewProj, lightViewProj, uvScale, normalOffset, albedo, shadowMap, baseColor, specular, shininess,
        rim, cameraPos, keyDir, keyColor, fillDir, fillColor, ambient, pool, poolFloor, shadowStrength,
        shadowSpread, shadowBias, exposure, shoulder;
};

// Feature bits of the lit shader; each combination is its own program (see kLitFS).
enum LitVariant : uint32_t {
    kLitTextured = 1,
    kLitShadowed = 2,
    kLitUnlit = 4,
    kLitRim = 8,
    kLitPool = 16,
    kLitSpecular = 32,
    kLitSoftShadow2 = 64,   // two PCF taps instead of one
    kLitSoftShadow4 = 128,  // four
    kLitBaked = 256,        // drawn from its baked lighting (renderer_bake.cpp)
    kLitBakePass = 512,     // the pass that bakes it: drawn in uv space
};

// An item's lighting baked in its uv space: fully lit and in full shadow (display colours).
struct Bake {
    GLuint lit = 0, dark = 0;
    uint64_t lastFrame = 0;  // the last rendered frame that drew it
    bool failed = false;
};

struct LitProgram {
    GLuint id = 0;
    LitUniforms u{};
    uint64_t passStamp = 0;  // the camera pass whose uniforms it holds
    bool failed = false;
};

// One instanced draw: consecutive instances [first, first + count) of the pass's instance array.
struct DrawRun {
    const GpuMesh* mesh;
    const MaterialDesc* material;
    uint32_t first, count;
    bool receiveShadow;
    const Bake* bake = nullptr;  // drawn from its baked lighting (one instance)
};

// What a contact shadow's vertex and fragment shader read, one instance each (as InstanceData: the
// blob's quad on the surface, the segment its centre sweeps from the item's bottom to its top along
// the light, its shape, and the surface's colour in full shadow over lit).
struct ContactInstance {
    glm::vec4 quad;     // x0, z0, x1, z1: the drawn rectangle, inside the surface
    glm::vec4 segment;  // ax, az, bx, bz
    glm::vec4 shape;    // radius, half penumbra, surface y, opacity
    glm::vec4 unused{0};
    glm::vec4 shade;  // rgb: shadowed / lit, display space
};
static_assert(sizeof(ContactInstance) == sizeof(InstanceData));

// An item's contact shadow, by the indices in the frame's list of the item and of the surface it
// falls on.
struct ItemContact {
    uint32_t item, surface;
    ContactInstance shadow;
};

// Pixels that changed since the last frame: a region of a texture (x, y, w, h in texels), or all of
// what a material shows.
struct PixelChange {
    TextureHandle texture{};
    glm::ivec4 region{0};
    MaterialHandle material{};
};

// Where an emitter's live particles lie (world box), for the partial redraw.
struct ParticleBounds {
    glm::vec3 min, max;
    uint32_t layer;
};

}  // namespace render_detail

struct Renderer::Impl {
    render_detail::ResourcePool<render_detail::GpuMesh, MeshTag> meshes;
    render_detail::ResourcePool<render_detail::GpuTexture, TextureTag> textures;
    render_detail::ResourcePool<MaterialDesc, MaterialTag> materials;
    render_detail::ResourcePool<render_detail::GpuRenderTexture, RenderTextureTag> targets;

    std::unordered_map<uint32_t, render_detail::LitProgram> litPrograms;
    uint64_t passCounter = 0;
    GLuint depthProgram = 0, particleProgram = 0, spriteProgram = 0, spriteFlatProgram = 0;
    GLuint contactProgram = 0;
    GLint depthViewProj = -1, contactViewProj = -1;
    render_detail::GpuMesh contactQuad;
    uint32_t contactFirst = 0, contactCount = 0;  // this pass's contact shadows in the instance array
    GLint particleViewProj = -1, particleRight = -1, particleUp = -1;
    GLint spriteScreen = -1, spriteTexture = -1, spriteDepth = -1, spriteFlatScreen = -1,
          spriteFlatDepth = -1;

    TextureHandle white{};
    GLuint instanceBuffer = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    glm::mat4 lightViewProj{1.0f};  // world to shadow-map uv and depth (0..1)
    bool shadowValid = false;
    bool shadowCacheValid = false;  // the map holds the casters of shadowHash
    uint64_t shadowHash = 0;
    float shadowTexelWorld = 0;
    uint64_t shadowLastUse = 0;  // the last rendered frame with a shadow-map caster

    GLuint particleVao = 0, particleQuad = 0, particleInstances = 0;
    GLuint spriteVao = 0, spriteVbo = 0, spriteEbo = 0;
    size_t spriteIndexCapacity = 0;

    FrameStats stats{};
    uint64_t contentGeneration = 0;                           // see Renderer::ContentGeneration
    std::unordered_map<uint64_t, render_detail::Bake> bakes;  // by BakeKey
    GLuint bakeFbo = 0;
    uint64_t renderedFrames = 0;
    int lastSkippedItems = 0;
    std::chrono::steady_clock::time_point lastFrameStart{};
    bool hadFrame = false;

    std::vector<render_detail::InstanceData> instanceScratch;
    std::vector<render_detail::DrawRun> runScratch;
    std::vector<render_detail::ItemContact> contacts;  // this frame's, by item index
    std::vector<render_detail::ParticleBounds> particleBounds;

    // The window's picture (renderer_damage.cpp): drawn here, copied to the window each frame.
    GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
    glm::ivec2 screenTargetSize{0, 0};
    bool screenTargetFailed = false;
    bool windowKeepsPicture = false;  // then the window's back buffer is drawn in part, no own target
    // What the window's picture shows, to find the part of the next frame that changed.
    std::vector<render_detail::PixelChange> pixelChanges;  // since the last frame
    uint64_t releasedResources = 0;                        // destroys so far
    struct Shown {
        bool valid = false;
        glm::ivec2 screen{0, 0};
        uint64_t releases = 0;
        bool shadowMap = false;  // a shadow map fell on the picture
        LightingDesc lighting{};
        std::vector<CameraDesc> cameras;
        std::vector<DrawItem> items;
        std::vector<render_detail::ItemContact> contacts;
        std::vector<render_detail::ParticleBounds> particles;
        std::vector<std::vector<SpriteQuad>> sprites;
    } shown;
    // This frame's redrawn part of the window (x, y, w, h), when not all of it is.
    std::optional<glm::ivec4> damage;
    // The scissor of the pass being drawn (its viewport and the redrawn part), if any.
    std::optional<glm::ivec4> passClip;

    // renderer.cpp
    bool Init(std::string& error);
    void Shutdown();
    // renderer_frame.cpp
    void Render(const FrameDesc& frame);
    void RenderCamera(const FrameDesc& frame, const CameraDesc& cam);
    // A camera's pass: bind its target, viewport and clear (false: nothing to draw into), gather the
    // visible items into instanced runs (returns the first blended run), draw the runs.
    bool BeginCamera(const FrameDesc& frame, const CameraDesc& cam, glm::ivec4& viewport);
    size_t BuildRuns(const FrameDesc& frame, const CameraDesc& cam, const glm::mat4& view);
    uint32_t LitVariant(const render_detail::DrawRun& run, const FrameDesc& frame) const;
    void DrawRuns(const FrameDesc& frame, const CameraDesc& cam, glm::ivec4 viewport,
                  const glm::mat4& viewProj, size_t firstBlendedRun);
    void UploadInstances();
    void BindInstanceAttributes(const render_detail::GpuMesh& mesh, uint32_t first);
    // renderer_shadow.cpp
    void RenderShadowMap(const FrameDesc& frame);
    void EnsureShadowMap(int size);
    // renderer_contact.cpp: every item's contact shadow (once a frame), the camera's ones appended to
    // the instance array (before the upload), and drawn over the opaque items.
    void FindContactShadows(const FrameDesc& frame);
    void GatherContactShadows(const FrameDesc& frame, const CameraDesc& cam);
    void DrawContactShadows(const glm::mat4& viewProj);
    // renderer_bake.cpp: bakes what the frame's baked items need (before the cameras; it uses the
    // instance buffer) and lets go of bakes no frame drew for a while.
    void PrepareBakes(const FrameDesc& frame);
    uint64_t BakeKey(const FrameDesc& frame, const DrawItem& item) const;
    const render_detail::Bake* BakeOf(const FrameDesc& frame, const DrawItem& item);
    void BakeItem(const FrameDesc& frame, const DrawItem& item, render_detail::Bake& bake, bool dark);
    void ReleaseBakes();
    // renderer_damage.cpp: false when all of the window must be drawn; else the part that changed
    // since the last frame (possibly nothing).
    bool FindDamage(const FrameDesc& frame, glm::ivec4& rect);
    void FindParticleBounds(const FrameDesc& frame);
    void KeepShown(const FrameDesc& frame);
    bool EnsureScreenTarget(glm::ivec2 size);
    void DropScreenTarget();
    void PresentScreenTarget();
    // The scissor for the pass's clip and, if given, a rectangle within it; off when neither.
    void ApplyClip(const std::optional<PixelRect>& inner);
    // renderer_particles.cpp
    bool InitParticles();
    void RenderParticles(const FrameDesc& frame, const CameraDesc& cam, const glm::mat4& viewProj);
    // renderer_sprites.cpp
    bool InitSprites();
    void RenderSprites(const SpriteBatch& batch, glm::ivec2 screen);
    void DrawGradient(glm::ivec4 viewport, glm::vec4 top, glm::vec4 bottom);
    void DrawSpriteQuads(const std::vector<SpriteQuad>& quads, const std::vector<SpriteDraw>& draws,
                         glm::ivec2 screen, bool background = false);

    GLuint TextureId(TextureHandle h) const;
    // renderer_lit.cpp: the lit program of a variant, compiled on first use (null if it failed).
    render_detail::LitProgram* LitProgramFor(uint32_t variant, std::string* error = nullptr);
    // Deletes the programs of the variants v with (v & mask) == value (made again on next use): the
    // driver holds each linked program's compiled code.
    void DropLitPrograms(uint32_t mask, uint32_t value);
    void SetPassUniforms(render_detail::LitProgram& p, const FrameDesc& frame, const CameraDesc& cam,
                         const glm::mat4& viewProj);
    void SetMaterialUniforms(render_detail::LitProgram& p, const MaterialDesc& m);
};

}  // namespace eng
