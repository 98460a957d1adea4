#pragma once
// The OpenGL ES 3.0 renderer. Create it with a current GL ES 3 context (see platform's Window);
// it owns GPU resources behind typed handles and draws one FrameDesc per Render call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/frame.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"

namespace eng {

/// A render target: colour (RGBA8) and depth, both readable as textures.
struct RenderTextureDesc {
    int width = 256;
    int height = 256;
    bool depthTexture = true;  ///< false: depth in a renderbuffer (cheaper; not sampleable)
};

class Renderer;

/// Renderer creation result: a renderer, or an empty pointer and the reason.
struct RendererResult {
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

class Renderer {
  public:
    /// Compiles the shaders and makes the default resources. Needs a current GL ES 3.0 context.
    [[nodiscard]] static RendererResult Create();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Resources. Creation failures log and return a null handle; destroying a stale handle is a no-op
    // that logs a warning.
    [[nodiscard]] MeshHandle CreateMesh(const MeshData& data);
    void DestroyMesh(MeshHandle h);
    [[nodiscard]] TextureHandle CreateTexture(const Image& image, const TextureDesc& desc = {});
    /// Replaces the pixels (e.g. a video frame); a new size reallocates. False for a stale handle.
    bool UpdateTexture(TextureHandle h, const Image& image);
    /// Same, from raw RGBA8 rows (top row first).
    bool UpdateTexture(TextureHandle h, int width, int height, const uint8_t* rgba);
    /// Replaces a width x height block at (x, y) (pixels, from the top row) with raw RGBA8 rows; false
    /// for a stale handle, a render texture or a block outside the texture.
    bool UpdateTextureRegion(TextureHandle h, int x, int y, int width, int height, const uint8_t* rgba);
    void DestroyTexture(TextureHandle h);
    [[nodiscard]] MaterialHandle CreateMaterial(const MaterialDesc& desc);
    bool SetMaterial(MaterialHandle h, const MaterialDesc& desc);
    [[nodiscard]] std::optional<MaterialDesc> GetMaterial(MaterialHandle h) const;
    void DestroyMaterial(MaterialHandle h);
    [[nodiscard]] RenderTextureHandle CreateRenderTexture(const RenderTextureDesc& desc);
    void DestroyRenderTexture(RenderTextureHandle h);
    /// The render texture's colour / depth as textures (owned by it: valid until it is destroyed).
    /// The colour's first row is the bottom of the picture (as GL draws): show it upright on a sprite
    /// with the uv rect (0, 1, 1, 0).
    [[nodiscard]] TextureHandle ColorTexture(RenderTextureHandle h) const;
    [[nodiscard]] TextureHandle DepthTexture(RenderTextureHandle h) const;

    [[nodiscard]] bool IsValid(MeshHandle h) const;
    [[nodiscard]] bool IsValid(TextureHandle h) const;
    [[nodiscard]] bool IsValid(MaterialHandle h) const;
    [[nodiscard]] bool IsValid(RenderTextureHandle h) const;
    /// Size of a texture in pixels, or (0, 0) for a stale handle.
    [[nodiscard]] glm::ivec2 TextureSize(TextureHandle h) const;

    /// The live textures and about what they take (4 bytes a pixel, a third more with mipmaps): on a
    /// software driver that is the process's own memory.
    struct TextureMemory {
        int count = 0;
        size_t bytes = 0;
        struct Texture {
            int width = 0, height = 0;
            size_t bytes = 0;
        };
        std::vector<Texture> largest;  ///< the five largest, largest first
    };
    [[nodiscard]] TextureMemory TextureFootprint() const;

    /// A 1x1 white texture (what a null texture samples).
    [[nodiscard]] TextureHandle WhiteTexture() const;

    /// Draws the frame: shadow map, cameras in order, particles, then sprite batches over the window.
    void Render(const FrameDesc& frame);
    [[nodiscard]] const FrameStats& Stats() const;
    /// A frame draws again only the part of the window that changed since the last one (when the
    /// screen size, cameras, lights and resources' pixels are as they were); this makes the next frame
    /// draw all of it.
    void RedrawWholeWindow();
    /// Whether the window's back buffer still holds the last frame after a swap (Window::KeepsPicture).
    /// If so, a frame draws what changed straight into it; if not (the default), the renderer keeps
    /// the picture in a target of its own and copies it to the window every frame.
    void SetWindowKeepsPicture(bool keeps);
    /// Moves on whenever the pixels of an existing resource may have changed (a texture updated, a
    /// material set, anything destroyed): an unchanged FrameDesc with an unchanged generation draws
    /// the same picture.
    [[nodiscard]] uint64_t ContentGeneration() const;

    /// Reads back the window (null handle) or a render texture; rows top first, ready for SavePng.
    /// `size` is the window's drawable size (ignored for a render texture).
    [[nodiscard]] Image ReadPixels(RenderTextureHandle source, glm::ivec2 size) const;
    /// ReadPixels + SavePng.
    bool SaveScreenshot(const std::string& path, glm::ivec2 windowSize,
                        RenderTextureHandle source = {}) const;

    /// GL_RENDERER and GL_VERSION of the context, for logs and benchmarks.
    [[nodiscard]] std::string DeviceName() const;

    struct Impl;

  private:
    Renderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
