#pragma once
// The render subsystem of an engine context: collects the enabled Camera, Light, MeshRenderer and
// ParticleSystem components each frame (frame step 8), builds a FrameDesc and draws it with the
// Renderer, then any sprite batches (the UI) over it. Without a renderer (headless runs) nothing is
// built each frame; LastFrame() builds it when asked, so tests can check what would be drawn.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"
#include "engine/render/frame.h"
#include "engine/render/lighting.h"
#include "engine/render/sprite_batch.h"

namespace eng {

class Engine;
class Renderer;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteBatch;

/// Scene-wide lighting that no component carries (the lights' directions and colours come from Light).
struct RenderSettings {
    Vec3 ambientColor{0.25f, 0.24f, 0.25f};  ///< about 25%
    Vec2 poolCentre{0, 0};                   ///< lamp pool on the xz plane (see LightingDesc)
    float poolInner = 0;
    float poolOuter = 0;  ///< 0: no pool
    float poolFloor = 0.3f;
    int shadowMapSize = 1024;
    int shadowFilterTaps = 4;  ///< 4 soft, 1 cheap
    float exposure = 1.0f;     ///< see LightingDesc
    float shoulder = 1.0f;     ///< see LightingDesc
};

class RenderSystem : public Subsystem {
  public:
    /// `renderer` may be null (nothing is drawn). It must outlive the system.
    explicit RenderSystem(Renderer* renderer = nullptr);
    ~RenderSystem() override;

    /// The current context's render system, or nullptr when InstallRender was not called.
    static RenderSystem* Find();

    [[nodiscard]] Renderer* renderer() const { return renderer_; }
    RenderSettings settings{};

    /// Window drawable size in pixels (the driver sets it each frame; default 720 x 1280).
    void SetScreenSize(glm::ivec2 size) { screen_ = size; }
    [[nodiscard]] glm::ivec2 ScreenSize() const { return screen_; }
    /// Pixel size of a render texture, or the screen for a null handle.
    [[nodiscard]] glm::ivec2 TargetSize(RenderTextureHandle target) const;

    /// Names for meshes and materials, so that MeshRenderer::meshName / materialName (prefabs) find them.
    /// With a renderer, "Cube", "Sphere", "Plane", "Cylinder" and the material "Default" exist from the
    /// start.
    void RegisterMesh(const std::string& name, MeshHandle mesh) { meshes_[name] = mesh; }
    void RegisterMaterial(const std::string& name, MaterialHandle material) { materials_[name] = material; }
    [[nodiscard]] MeshHandle FindMesh(const std::string& name) const;
    [[nodiscard]] MaterialHandle FindMaterial(const std::string& name) const;
    /// Made on demand: what FindMaterial answers once it is first asked for `name`, built by `make`
    /// (its texture belongs to it). When a scene unloads, such a material that no mesh renderer names is
    /// freed with its texture, and made again when asked again: a board's textures live with its scenes.
    using MaterialMaker = std::function<MaterialHandle(Renderer&)>;
    void RegisterMaterialOnDemand(const std::string& name, MaterialMaker make);
    /// Frees the materials made on demand that no mesh renderer names (scene unloads run it).
    void ReleaseIdleMaterials();
    /// Materials made on demand that are alive.
    [[nodiscard]] size_t onDemandMaterialCount() const { return madeOnDemand_.size(); }

    /// Something drawn over the window after the cameras each frame (the UI's batch); returns an id.
    using SpriteSource = std::function<const SpriteBatch*()>;
    int AddSpriteSource(SpriteSource source);
    void RemoveSpriteSource(int id);

    /// Saves the window to a PNG after the next frame is drawn; `done` gets whether it worked.
    void RequestScreenshot(const std::string& path, std::function<void(bool)> done = {});

    /// The frame built by the last OnRender; without a renderer, the frame as it stands now.
    [[nodiscard]] const FrameDesc& LastFrame() const;
    [[nodiscard]] Camera* MainCamera() const;

    /// Draw only what changed: a frame whose description (cameras, lights, items, UI quads) and
    /// resources equal those of the picture on screen, with no particle alive and no screenshot asked
    /// for, is not drawn again. The window still shows that picture, so the caller must not present
    /// (swap) after such a frame; see LastFrameReused. A full frame is drawn at least every two seconds
    /// all the same, in case the platform lost the window's pixels.
    bool reuseFrames = true;
    [[nodiscard]] bool LastFrameReused() const { return lastReused_; }
    [[nodiscard]] int64_t FramesRendered() const { return framesRendered_; }
    [[nodiscard]] int64_t FramesReused() const { return framesReused_; }
    /// The next frame draws whatever it holds (e.g. the window was uncovered).
    void Invalidate() { hasShown_ = false; }

    void OnRender() override;
    void OnEndFrame() override;

    // Used by the components when they are enabled.
    void Register(Camera& c);
    void Register(Light& l);
    void Register(MeshRenderer& m);
    void Register(ParticleSystem& p);

  private:
    void BuildFrame();
    void Prune();
    [[nodiscard]] bool SameAsShown() const;
    void KeepShown();

    Renderer* renderer_;
    glm::ivec2 screen_{720, 1280};
    FrameDesc frame_;
    std::vector<Handle<Camera>> cameras_;
    std::vector<Handle<Light>> lights_;
    std::vector<Handle<MeshRenderer>> renderers_;
    std::vector<Handle<ParticleSystem>> particles_;
    std::map<std::string, MeshHandle> meshes_;
    mutable std::map<std::string, MaterialHandle> materials_;  // FindMaterial adds the ones made on demand
    std::map<std::string, MaterialMaker> makers_;
    mutable std::map<std::string, MaterialHandle> madeOnDemand_;
    uint64_t seenSceneUnloads_ = 0;
    int framesSinceHeapRelease_ = 0;
    std::map<int, SpriteSource> spriteSources_;
    int nextSpriteSource_ = 1;
    struct Shot {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Shot> shots_;
    std::map<std::string, bool> warnedNames_;

    // The picture on screen, for frame reuse.
    FrameDesc shown_;
    std::vector<std::vector<SpriteQuad>> shownSprites_;
    uint64_t shownGeneration_ = 0;
    double shownAt_ = 0;  // unscaled time it was drawn
    bool hasShown_ = false;
    bool lastReused_ = false;
    /// The engine's structure version at the last prune without a renderer: nothing dies unseen by it.
    uint64_t prunedVersion_ = ~uint64_t{0};
    int64_t framesRendered_ = 0, framesReused_ = 0;
};

/// Adds the render subsystem (once; later calls return the same one) and registers the render
/// component types for prefabs. Pass the renderer of the window, or null for headless runs.
RenderSystem& InstallRender(Engine& engine, Renderer* renderer = nullptr);

}  // namespace eng
