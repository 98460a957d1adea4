// 2D sprite batches: one vertex upload per batch, one indexed draw per merged run.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"
#include "engine/render/sprite_batch.h"

namespace eng {

namespace {

// Draws 2D quads for the UI and for a camera's gradient background through one routine,
// DrawSpriteQuads. It copies the quads that the draws refer to into one vertex buffer in draw
// order, then walks the draws again and issues one indexed call for each. The two walks must visit
// the draws in the same order, because a running quad count is the only link between a draw and
// its indices. InitSprites has to come first: it ties this vertex layout and both buffers to
// spriteVao.
struct SpriteVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

}  // namespace

bool Renderer::Impl::InitSprites() {
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glGenBuffers(1, &spriteEbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // The element buffer binding is part of the vertex array's state, so binding spriteVao later
    // brings spriteEbo back. The GL_ARRAY_BUFFER binding is not, which is why DrawSpriteQuads
    // binds spriteVbo again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    return spriteVao != 0 && spriteVbo != 0 && spriteEbo != 0;
}

void Renderer::Impl::DrawSpriteQuads(const std::vector<SpriteQuad>& quads,
                                     const std::vector<SpriteDraw>& draws, glm::ivec2 screen,
                                     bool background) {
    // Vertices in draw order, so each draw is one contiguous index range.
    std::vector<SpriteVertex> verts;
    size_t total = 0;
    // Counts the quads the draws refer to, not quads.size(): a quad listed twice is copied twice.
    for (const SpriteDraw& d : draws) total += d.quads.size();
    verts.reserve(total * 4);
    for (const SpriteDraw& d : draws) {
        for (uint32_t qi : d.quads) {
            const SpriteQuad& q = quads[qi];
            for (int c = 0; c < 4; ++c) verts.push_back({q.corners[c], q.uvs[c], q.colors[c]});
        }
    }
    // The capacity counts indices, six per quad. The first build covers at least 1024 quads, or
    // 6144 indices; a batch of 1025 needs 6150 and rebuilds the buffer.
    if (total * 6 > spriteIndexCapacity) {
        // Quad indices never change: a prefix of one growing buffer serves every batch.
        const size_t quadsCap = std::max<size_t>(total, 1024);
        std::vector<uint32_t> idx;
        idx.reserve(quadsCap * 6);
        for (uint32_t q = 0; q < quadsCap; ++q) {
            const uint32_t b = q * 4;
            // Two triangles share the diagonal from corner 0 to corner 2, so corners have to run
            // round the outline. Quad 1 gives 4, 5, 6, 4, 6, 7.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // Without this bind the upload would go to the element buffer of whichever vertex array
        // was bound before.
        glBindVertexArray(spriteVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        spriteIndexCapacity = idx.size();
    }
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // 0 is no program's name, so the first draw sets its program up. Uniform values belong to a
    // program, hence screen and depth are sent again after each switch.
    GLuint current = 0;
    // A background goes behind what the camera drew (depth test at the far plane) and replaces the
    // clear colour, so it needs no blending; UI quads blend over everything.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (background) {
        glEnable(GL_DEPTH_TEST);
        // The quad lies at depth 1, the same as a depth buffer cleared to far, so GL_LESS would
        // reject it.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
    } else {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
    }
    const float depth = background ? 1.0f : 0.0f;
    size_t firstQuad = 0;
    for (const SpriteDraw& d : draws) {
        ApplyClip(d.scissor);
        // Untextured quads (panels, gradients) skip the texture fetch.
        const bool flat = d.texture.IsNull() || d.texture == white;
        const GLuint program = flat ? spriteFlatProgram : spriteProgram;
        if (program != current) {
            current = program;
            glUseProgram(program);
            glUniform2f(flat ? spriteFlatScreen : spriteScreen, static_cast<float>(screen.x),
                        static_cast<float>(screen.y));
            glUniform1f(flat ? spriteFlatDepth : spriteDepth, depth);
            if (!flat) glUniform1i(spriteTexture, 0);
        }
        if (!flat) glBindTexture(GL_TEXTURE_2D, TextureId(d.texture));
        // The last argument is a byte offset: after 3 quads it is 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.quads.size() * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint32_t)));
        firstQuad += d.quads.size();
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(d.quads.size()) * 2;
    }
    ApplyClip(std::nullopt);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void Renderer::Impl::RenderSprites(const SpriteBatch& batch, glm::ivec2 screen) {
    // kSpriteVS divides by the screen size, so a zero side must not reach it.
    if (screen.x <= 0 || screen.y <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glViewport(0, 0, screen.x, screen.y);
    DrawSpriteQuads(batch.Quads(), batch.BuildDraws(), screen);
}

void Renderer::Impl::DrawGradient(glm::ivec4 vp, glm::vec4 top, glm::vec4 bottom) {
    // Drawn in the camera's viewport: pixel (0, 0) is its bottom-left corner.
    SpriteBatch b;
    // The quad starts at 0, 0 because glViewport already adds vp.x and vp.y. The framebuffer is
    // whichever one the caller has bound.
    b.AddGradient({0, 0, vp.z, vp.w}, top, bottom);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    DrawSpriteQuads(b.Quads(), b.BuildDraws(), {vp.z, vp.w}, true);  // within the pass's clip
}

}  // namespace eng
