// Renderer resources: creation, pools and read-back. The frame itself is in renderer_frame.cpp.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/render_log.h"
#include "engine/render/renderer_impl.h"

namespace eng {

using render_detail::GpuMesh;
using render_detail::GpuRenderTexture;
using render_detail::GpuTexture;
using render_detail::Level;
using render_detail::Log;

namespace {

// Keeps the GL objects behind meshes, textures and render textures in pools, with materials as
// plain descriptions, and hands out handles instead of GL names. Create makes sure a context is
// current, then Init builds the shared programs, buffers and the white texture that the rest
// relies on. Updates and destructions raise contentGeneration, and texture or material edits also
// queue a pixelChanges entry. GL calls here act on the current context, and ApplySampling on the
// texture bound to GL_TEXTURE_2D. Its explicit min filter matters: GL's default expects mipmaps,
// which would leave a one-level texture incomplete.
void ApplySampling(const TextureDesc& d, bool hasMips) {
    const GLint wrap = d.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, d.filter ? GL_LINEAR : GL_NEAREST);
    GLint minf = d.filter ? GL_LINEAR : GL_NEAREST;
    if (hasMips) minf = d.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Shutdown makes GL calls, so the context that created the objects must still be current when the
// renderer is destroyed.
Renderer::~Renderer() { impl_->Shutdown(); }

// On failure the result holds an error text and no renderer, so callers test the pointer. Nothing
// is thrown for a missing context or a failed Init.
RendererResult Renderer::Create() {
    RendererResult r;
    // glGetString returns null without a current context, which makes it a cheap probe before any
    // object is created.
    if (glGetString(GL_VERSION) == nullptr) {
        r.error = "no current GL context";
        Log(Level::Error, "renderer.no_context", r.error);
        return r;
    }
    std::unique_ptr<Renderer> renderer(new Renderer());
    // When Init fails, the local unique_ptr destroys the half-built renderer on return, and its
    // destructor runs Shutdown over whatever had been made by then.
    if (!renderer->impl_->Init(r.error)) {
        Log(Level::Error, "renderer.init", r.error);
        return r;
    }
    r.renderer = std::move(renderer);
    return r;
}

// Stops at the first failure with `error` filled in and cleans up nothing itself; that is left to
// Shutdown, run by the destructor.
bool Renderer::Impl::Init(std::string& error) {
    using namespace render_detail;
    // Proves the lit shader compiles; nothing may draw with the plain variant, so it holds no driver
    // memory until something does.
    if (LitProgramFor(0, &error) == nullptr) return false;
    DropLitPrograms(~0u, 0);
    // GL keeps a deleted program alive while it is current, so unbinding lets the driver really
    // free it.
    glUseProgram(0);
    depthProgram = BuildProgram("depth", kDepthVS, kDepthFS, error);
    if (depthProgram == 0) return false;
    particleProgram = BuildProgram("particle", kParticleVS, kParticleFS, error);
    if (particleProgram == 0) return false;
    contactProgram = BuildProgram("contact", kContactVS, kContactFS, error);
    if (contactProgram == 0) return false;
    // The two sprite programs share their sources; only the TEXTURED define separates them. That
    // is why u_texture is looked up for the first and not for the flat one.
    spriteProgram = BuildProgram("sprite", kSpriteVS, kSpriteFS, error, "#define TEXTURED\n");
    if (spriteProgram == 0) return false;
    spriteFlatProgram = BuildProgram("sprite_flat", kSpriteVS, kSpriteFS, error);
    if (spriteFlatProgram == 0) return false;

    // Locations stay fixed once a program is linked, so they are looked up once here and not on
    // each draw. A uniform the linker dropped gives -1, which the glUniform calls ignore.
    depthViewProj = glGetUniformLocation(depthProgram, "u_viewProj");
    contactViewProj = glGetUniformLocation(contactProgram, "u_viewProj");
    particleViewProj = glGetUniformLocation(particleProgram, "u_viewProj");
    particleRight = glGetUniformLocation(particleProgram, "u_right");
    particleUp = glGetUniformLocation(particleProgram, "u_up");
    spriteScreen = glGetUniformLocation(spriteProgram, "u_screen");
    spriteTexture = glGetUniformLocation(spriteProgram, "u_texture");
    spriteFlatScreen = glGetUniformLocation(spriteFlatProgram, "u_screen");
    spriteDepth = glGetUniformLocation(spriteProgram, "u_depth");
    spriteFlatDepth = glGetUniformLocation(spriteFlatProgram, "u_depth");
    glUseProgram(0);

    glGenBuffers(1, &instanceBuffer);
    // Uploaded directly and not through CreateMesh, so it has no handle and is not in the mesh
    // pool. Shutdown therefore deletes its buffers and vertex array by name.
    contactQuad = UploadMesh(MakePlane({.size = {1, 1}}));
    Image w(1, 1, {255, 255, 255, 255});
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w.pixels.data());
    ApplySampling({.mipmaps = false}, false);
    // TextureId falls back on this entry for handles it cannot find, so it has to exist before
    // anything is drawn and stay until Shutdown.
    white = textures.Add({id, 1, 1, {.mipmaps = false}, false});
    EnsureShadowMap(1);  // a valid depth texture is always bound to the shadow sampler
    if (!InitParticles() || !InitSprites()) {
        error = "particle or sprite buffers could not be created";
        return false;
    }
    // GL holds an error flag until it is read, so one query at the end can reveal a failure in the
    // set-up calls above that return no status.
    if (glGetError() != GL_NO_ERROR) {
        error = "GL error during renderer set-up";
        return false;
    }
    return true;
}

// Empties no pool and resets no name, so it is meant to run once, from the destructor. The
// glDelete calls ignore the name 0, so objects that were never created need no test.
void Renderer::Impl::Shutdown() {
    meshes.ForEach([](MeshHandle, GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    });
    // The colour and depth textures of a target live in the texture pool and go with the loop
    // below; only the framebuffer and renderbuffer belong to the target alone.
    targets.ForEach([](RenderTextureHandle, GpuRenderTexture& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depthRenderbuffer);
    });
    textures.ForEach([](TextureHandle, GpuTexture& t) { glDeleteTextures(1, &t.id); });
    for (auto& [variant, p] : litPrograms) glDeleteProgram(p.id);
    for (GLuint p : {depthProgram, particleProgram, spriteProgram, spriteFlatProgram, contactProgram})
        glDeleteProgram(p);
    for (GLuint b : {instanceBuffer, particleQuad, particleInstances, spriteVbo, spriteEbo, contactQuad.vbo,
                     contactQuad.ebo})
        glDeleteBuffers(1, &b);
    for (GLuint v : {particleVao, spriteVao, contactQuad.vao}) glDeleteVertexArrays(1, &v);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    DropScreenTarget();
    ReleaseBakes();
}

namespace render_detail {

// Does not validate: normals, and uvs unless empty, need one entry per position because the same
// index reads all three. The caller owns the returned GL names.
GpuMesh UploadMesh(const MeshData& data) {
    // Declared outside the branch because `src` may point at it until the end of the function. The
    // copy is made only when normals have to be computed, so the caller's data is left untouched.
    MeshData withNormals;
    const MeshData* src = &data;
    if (data.normals.empty()) {
        withNormals = data;
        withNormals.ComputeNormals();
        src = &withNormals;
    }
    // Interleaved position, normal, uv: 8 floats a vertex.
    std::vector<float> verts;
    verts.reserve(src->positions.size() * 8);
    for (size_t i = 0; i < src->positions.size(); ++i) {
        const glm::vec3 p = src->positions[i], n = src->normals[i];
        // A mesh without uvs gets (0, 0) for each vertex, which keeps the layout the same for all
        // meshes.
        const glm::vec2 t = src->uvs.empty() ? glm::vec2(0) : src->uvs[i];
        verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    GpuMesh m;
    m.indexCount = static_cast<GLsizei>(src->indices.size());
    src->Bounds(m.boundsMin, m.boundsMax);
    // The vertical axis through the centre of the xz bounds, so a mesh modelled away from the
    // origin is still measured around its own middle.
    const glm::vec2 axis{(m.boundsMin.x + m.boundsMax.x) * 0.5f, (m.boundsMin.z + m.boundsMax.z) * 0.5f};
    float widest = 0;
    for (const glm::vec3& p : src->positions)
        widest = std::max(widest, glm::length(glm::vec2(p.x, p.z) - axis));
    // The range starts inverted (low at the top, high at the bottom) so that the first vertex that
    // counts sets both ends. The widest vertex passes its own test, so a mesh with vertices ends
    // with low <= high.
    m.fullWidthLow = m.boundsMax.y;
    m.fullWidthHigh = m.boundsMin.y;
    for (const glm::vec3& p : src->positions) {
        // Vertices within 3% of the widest radius count as full width, which absorbs rounding.
        // With a widest radius of 2 the limit is 1.94. A cylinder from y = -0.5 to 0.5 gives that
        // whole range, while a cone with its base at y = 0 gives 0 for both ends.
        if (glm::length(glm::vec2(p.x, p.z) - axis) < widest * 0.97f) continue;
        m.fullWidthLow = std::min(m.fullWidthLow, p.y);
        m.fullWidthHigh = std::max(m.fullWidthHigh, p.y);
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is recorded in the bound vertex array, so this must come after
    // glBindVertexArray and before the unbind at the end.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(src->indices.size() * sizeof(uint32_t)),
                 src->indices.data(), GL_STATIC_DRAW);
    // 8 floats make 32 bytes a vertex: position at byte 0, normal at 12, uv at 24. This must match
    // the order in which `verts` was filled.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Instance attributes: pointers are set per draw (they index into the shared instance buffer).
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 moves the attribute on once per instance instead of once per vertex. As these
        // arrays are enabled here, a draw must set their pointers first.
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later element buffer binding elsewhere is not recorded into this mesh.
    glBindVertexArray(0);
    return m;
}

}  // namespace render_detail

MeshHandle Renderer::CreateMesh(const MeshData& data) {
    // Validate answers with an empty string when the data is fine, otherwise with the reason,
    // which goes to the log. Nothing is uploaded for invalid data and the caller gets a null
    // handle.
    const char* problem = data.Validate();
    if (problem[0] != '\0') {
        Log(Level::Error, "mesh.invalid", problem);
        return {};
    }
    return impl_->meshes.Add(render_detail::UploadMesh(data));
}

void Renderer::DestroyMesh(MeshHandle h) {
    GpuMesh m;
    // Remove copies the entry out before the slot goes, since the GL names are still needed for
    // the deletes below.
    if (!impl_->meshes.Remove(h, &m)) {
        Log(Level::Warning, "mesh.stale", "DestroyMesh on a stale handle");
        return;
    }
    // The generation tells users of ContentGeneration that resources changed, even if a new frame
    // description equals the last one. releasedResources counts destructions only, not updates.
    ++impl_->contentGeneration;
    ++impl_->releasedResources;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

TextureHandle Renderer::CreateTexture(const Image& image, const TextureDesc& desc) {
    // The cast comes first so that the product is computed in size_t. A 64 x 64 image needs 16384
    // bytes; a longer buffer is accepted and the rest ignored.
    if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Log(Level::Error, "texture.invalid", "empty or short image");
        return {};
    }
    GpuTexture t{0, image.width, image.height, desc, false};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Alignment is context state that other code may have changed. With 8 left in place, a 3-pixel
    // row of 12 bytes would be read as 16 and the rows would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    if (desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(desc, desc.mipmaps);
    return impl_->textures.Add(t);
}

bool Renderer::UpdateTexture(TextureHandle h, const Image& image) {
    // An image with zero width or height is turned down by the size check of the overload below.
    return UpdateTexture(h, image.width, image.height, image.pixels.data());
}

// Replaces the whole picture and may change its size; handle and GL name stay the same, so
// materials that use the texture need no edit. `rgba` must hold width * height * 4 bytes, tightly
// packed.
bool Renderer::UpdateTexture(TextureHandle h, int width, int height, const uint8_t* rgba) {
    GpuTexture* t = impl_->textures.Get(h);
    if (t == nullptr || t->ownedByTarget || width <= 0 || height <= 0 || rgba == nullptr) {
        Log(Level::Warning, "texture.update",
            "UpdateTexture on a stale handle, a render texture or no pixels");
        return false;
    }
    ++impl_->contentGeneration;
    // Queued before the stored size changes, so the rectangle covers both the old and the new
    // extent: 64 x 64 replaced by 32 x 128 gives 64 x 128.
    impl_->pixelChanges.push_back({h, {0, 0, std::max(width, t->width), std::max(height, t->height)}});
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An equal size reuses the storage; a different one has to reallocate level 0, and the
    // recorded size must follow because region updates are checked against it.
    if (width == t->width && height == t->height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        t->width = width;
        t->height = height;
    }
    // The smaller levels still hold the old picture, or the old size, until they are rebuilt from
    // level 0.
    if (t->desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

// Never resizes: the rectangle must lie fully inside the texture. In a texture 64 wide, x = 48
// with width 16 fits and width 17 is refused. `rgba` holds only the rectangle, rows packed at its
// own width.
bool Renderer::UpdateTextureRegion(TextureHandle h, int x, int y, int width, int height,
                                   const uint8_t* rgba) {
    GpuTexture* t = impl_->textures.Get(h);
    if (t == nullptr || t->ownedByTarget || rgba == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > t->width || y + height > t->height) {
        Log(Level::Warning, "texture.update_region",
            "UpdateTextureRegion on a stale handle, a render texture or outside the texture");
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ++impl_->contentGeneration;
    impl_->pixelChanges.push_back({h, {x, y, width, height}});
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Rebuilds the whole mip chain however small the region, so many small updates to a mipmapped
    // texture cost far more than their pixels.
    if (t->desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

void Renderer::DestroyTexture(TextureHandle h) {
    const GpuTexture* t = impl_->textures.Get(h);
    // The white texture is refused because TextureId uses it without a null check. Textures of a
    // render target are refused because DestroyRenderTexture frees them.
    if (t == nullptr || t->ownedByTarget || h == impl_->white) {
        Log(Level::Warning, "texture.stale", "DestroyTexture on a stale, shared or render-texture handle");
        return;
    }
    // Copied first, as `t` points into the pool and must not be read after Remove.
    GLuint id = t->id;
    impl_->textures.Remove(h);
    ++impl_->contentGeneration;
    ++impl_->releasedResources;
    glDeleteTextures(1, &id);
}

// An estimate at 4 bytes a texel for whatever is in the texture pool, including render targets'
// colour and depth textures. Depth renderbuffers are not in that pool and so are not counted.
Renderer::TextureMemory Renderer::TextureFootprint() const {
    TextureMemory m;
    impl_->textures.ForEach([&m](auto, const GpuTexture& t) {
        const size_t base = static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
        // A full mip chain adds 1/4 + 1/16 + ..., close to a third: 512 x 512 is 1048576 bytes, or
        // 1398101 with mipmaps.
        const size_t bytes = t.desc.mipmaps ? base * 4 / 3 : base;
        m.bytes += bytes;
        ++m.count;
        m.largest.push_back({t.width, t.height, bytes});
    });
    std::sort(m.largest.begin(), m.largest.end(), [](auto& a, auto& b) { return a.bytes > b.bytes; });
    // Only the list is cut to the five largest; `bytes` and `count` still cover all textures.
    if (m.largest.size() > 5) m.largest.resize(5);
    return m;
}

// Stores the description as given, with no check and no GL work.
MaterialHandle Renderer::CreateMaterial(const MaterialDesc& desc) { return impl_->materials.Add(desc); }

// Replaces the whole description and does not merge, so to change one field read it with
// GetMaterial, edit the copy and pass it back.
bool Renderer::SetMaterial(MaterialHandle h, const MaterialDesc& desc) {
    MaterialDesc* m = impl_->materials.Get(h);
    if (m == nullptr) {
        Log(Level::Warning, "material.stale", "SetMaterial on a stale handle");
        return false;
    }
    *m = desc;
    ++impl_->contentGeneration;
    // Only the material is named here, with no texture or rectangle, since the edit may affect
    // whatever is drawn with it.
    impl_->pixelChanges.push_back({.material = h});
    return true;
}

std::optional<MaterialDesc> Renderer::GetMaterial(MaterialHandle h) const {
    const MaterialDesc* m = impl_->materials.Get(h);
    if (m == nullptr) return std::nullopt;
    return *m;
}

// Drops only the description. Textures it names stay alive and must be destroyed by whoever owns
// them.
void Renderer::DestroyMaterial(MaterialHandle h) {
    if (!impl_->materials.Remove(h)) {
        Log(Level::Warning, "material.stale", "DestroyMaterial on a stale handle");
        return;
    }
    ++impl_->contentGeneration;
    ++impl_->releasedResources;
}

// The colour buffer is always a texture; depth is a texture only when asked for, otherwise a
// renderbuffer that cannot be sampled. Returns a null handle on failure.
RenderTextureHandle Renderer::CreateRenderTexture(const RenderTextureDesc& desc) {
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 8192 || desc.height > 8192) {
        Log(Level::Error, "render_texture.size", "size must be 1..8192 on each side");
        return {};
    }
    GpuRenderTexture rt;
    rt.width = desc.width;
    rt.height = desc.height;
    GLuint color = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // Null pixels reserve storage without filling it, so the contents are undefined until
    // something clears or draws the target.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling({.mipmaps = false, .repeat = false}, false);
    glGenFramebuffers(1, &rt.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    GLuint depth = 0;
    if (desc.depthTexture) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, desc.width, desc.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    } else {
        glGenRenderbuffers(1, &rt.depthRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.depthRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depthRenderbuffer);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is tested, so that both the failure and the success path leave the
    // default framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log(Level::Error, "render_texture.incomplete", "framebuffer incomplete: " + std::to_string(status));
        // Neither texture has entered the pool yet, so deleting by GL name is enough here. The
        // renderbuffer name may be 0, which GL ignores.
        glDeleteFramebuffers(1, &rt.fbo);
        glDeleteTextures(1, &color);
        if (depth != 0) glDeleteTextures(1, &depth);
        glDeleteRenderbuffers(1, &rt.depthRenderbuffer);
        return {};
    }
    // The final `true` sets ownedByTarget, which makes UpdateTexture, UpdateTextureRegion and
    // DestroyTexture refuse the handle. It can still be sampled like other textures.
    rt.color =
        impl_->textures.Add({color, desc.width, desc.height, {.mipmaps = false, .repeat = false}, true});
    if (depth != 0)
        rt.depth = impl_->textures.Add({depth, desc.width, desc.height, {.mipmaps = false}, true});
    return impl_->targets.Add(rt);
}

void Renderer::DestroyRenderTexture(RenderTextureHandle h) {
    GpuRenderTexture rt;
    if (!impl_->targets.Remove(h, &rt)) {
        Log(Level::Warning, "render_texture.stale", "DestroyRenderTexture on a stale handle");
        return;
    }
    ++impl_->contentGeneration;
    ++impl_->releasedResources;
    // With a renderbuffer for depth, rt.depth is still a null handle; Remove then fails and no
    // texture is deleted for it.
    for (TextureHandle t : {rt.color, rt.depth}) {
        render_detail::GpuTexture tex;
        if (impl_->textures.Remove(t, &tex)) glDeleteTextures(1, &tex.id);
    }
    glDeleteFramebuffers(1, &rt.fbo);
    glDeleteRenderbuffers(1, &rt.depthRenderbuffer);
}

TextureHandle Renderer::ColorTexture(RenderTextureHandle h) const {
    const GpuRenderTexture* rt = impl_->targets.Get(h);
    return rt != nullptr ? rt->color : TextureHandle{};
}

// Null for a stale target and also for a live one created without depthTexture.
TextureHandle Renderer::DepthTexture(RenderTextureHandle h) const {
    const GpuRenderTexture* rt = impl_->targets.Get(h);
    return rt != nullptr ? rt->depth : TextureHandle{};
}

bool Renderer::IsValid(MeshHandle h) const { return impl_->meshes.Get(h) != nullptr; }
bool Renderer::IsValid(TextureHandle h) const { return impl_->textures.Get(h) != nullptr; }
bool Renderer::IsValid(MaterialHandle h) const { return impl_->materials.Get(h) != nullptr; }
bool Renderer::IsValid(RenderTextureHandle h) const { return impl_->targets.Get(h) != nullptr; }

glm::ivec2 Renderer::TextureSize(TextureHandle h) const {
    const GpuTexture* t = impl_->textures.Get(h);
    return t != nullptr ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
}

TextureHandle Renderer::WhiteTexture() const { return impl_->white; }

// An unknown or destroyed handle gives the white texture, so a draw still has something valid to
// bind.
GLuint Renderer::Impl::TextureId(TextureHandle h) const {
    const GpuTexture* t = textures.Get(h);
    if (t == nullptr) t = textures.Get(white);
    return t->id;
}

void Renderer::Render(const FrameDesc& frame) { impl_->Render(frame); }

const FrameStats& Renderer::Stats() const { return impl_->stats; }
// Draws nothing itself; it only marks the record of what the window shows as no longer valid.
void Renderer::RedrawWholeWindow() { impl_->shown.valid = false; }
void Renderer::SetWindowKeepsPicture(bool keeps) {
    // Without this early return, a caller that repeats the same value would throw the screen
    // target away each time.
    if (keeps == impl_->windowKeepsPicture) return;
    impl_->windowKeepsPicture = keeps;
    impl_->DropScreenTarget();  // also forgets what the window shows
}
uint64_t Renderer::ContentGeneration() const { return impl_->contentGeneration; }

Image Renderer::ReadPixels(RenderTextureHandle source, glm::ivec2 size) const {
    // The window's picture is drawn in the renderer's own target, when it has one.
    GLuint fbo = impl_->screenFbo != 0 && impl_->screenTargetSize == size ? impl_->screenFbo : 0;
    if (!source.IsNull()) {
        const GpuRenderTexture* rt = impl_->targets.Get(source);
        if (rt == nullptr) {
            Log(Level::Warning, "read_pixels.stale", "ReadPixels from a stale render texture");
            return {};
        }
        fbo = rt->fbo;
        // A render texture is read at its own size and the caller's `size` is ignored, which is
        // why the size check comes after this branch.
        size = {rt->width, rt->height};
    }
    if (size.x <= 0 || size.y <= 0) return {};
    Image img(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // Leaves the default framebuffer bound, not the one bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glReadPixels delivers the bottom row first; flipping puts the top row first.
    img.FlipRows();
    return img;
}

bool Renderer::SaveScreenshot(const std::string& path, glm::ivec2 windowSize,
                              RenderTextureHandle source) const {
    const Image img = ReadPixels(source, windowSize);
    // An empty image means a stale source or a size that is not positive, so no file is written.
    if (img.Empty()) return false;
    return SavePng(img, path);
}

// glGetString may return null, for instance without a current context, and a null must not reach
// std::string, so "?" stands in for it.
std::string Renderer::DeviceName() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r != nullptr ? r : "?") + " / " + (v != nullptr ? v : "?");
}

}  // namespace eng
