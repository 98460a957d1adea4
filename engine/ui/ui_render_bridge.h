#pragma once
// Hands the UI's draw list to the renderer: uploads the atlas pages that changed as textures and
// fills a SpriteBatch (drawn over the window after the 3D cameras) with the UI's quads.
//
// In an engine: InstallUiRendering(engine, renderer) after InstallRender and InstallUi. The bridge
// then runs each frame between the UI (order 50) and the render subsystem (order 100), which draws
// its batch. Standalone: frame.sprites.push_back(&bridge.Prepare(ui)).
// Needs a current GL context (it creates textures); everything before it works without one. The
// renderer (and its context) must outlive the engine: the bridge frees its textures when the engine goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/gpu_handle.h"

namespace eng {

class Engine;
class Renderer;
class SpriteBatch;
class UiDrawList;
class UiSystem;

/// Appends a draw list's quads to a sprite batch; `pageTexture` gives the texture of an atlas page.
/// Needs no GL: the bridge uses it with the uploaded pages, benchmarks with stand-ins.
void FillSpriteBatch(const UiDrawList& list, const std::function<TextureHandle(uint32_t)>& pageTexture,
                     SpriteBatch& batch);

class UiRenderBridge : public Subsystem {
  public:
    explicit UiRenderBridge(Renderer& renderer);
    ~UiRenderBridge() override;
    UiRenderBridge(const UiRenderBridge&) = delete;
    UiRenderBridge& operator=(const UiRenderBridge&) = delete;

    /// Prepares the batch from the context's UI.
    void OnRender() override;
    /// Uploads changed atlas pages and rebuilds the batch from ui.drawList().
    const SpriteBatch& Prepare(const UiSystem& ui);
    [[nodiscard]] const SpriteBatch& batch() const { return *batch_; }
    /// Atlas pages uploaded by the last Prepare (0 once the UI's glyphs are all known).
    [[nodiscard]] int uploads() const { return uploads_; }
    /// The texture of an atlas page (1-based), null before its first upload.
    [[nodiscard]] TextureHandle PageTexture(uint32_t page) const;

  private:
    friend UiRenderBridge& InstallUiRendering(Engine&, Renderer&);
    Renderer& renderer_;
    std::unique_ptr<SpriteBatch> batch_;
    std::vector<TextureHandle> pages_;
    std::vector<uint64_t> versions_;
    int uploads_ = 0;
    int spriteSource_ = 0;  // id with the render subsystem, 0 = none
};

/// Adds the bridge (once) and gives its batch to the render subsystem when there is one.
UiRenderBridge& InstallUiRendering(Engine& engine, Renderer& renderer);

}  // namespace eng
