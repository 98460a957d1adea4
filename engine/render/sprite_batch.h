#pragma once
// 2D quads in screen pixels (origin bottom-left) for the UI: textured, coloured, clipped by a scissor
// rectangle, drawn after the 3D cameras. Quads are merged into as few draws as possible: a quad joins
// an earlier draw of the same texture and scissor when nothing drawn in between overlaps it, so the
// picture is the same as drawing every quad in submission order.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/render/gpu_handle.h"

namespace eng {

/// A pixel rectangle: x, y of the bottom-left corner, width, height.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// One quad as four corners (counter-clockwise from bottom-left), their uvs and one colour.
struct SpriteQuad {
    glm::vec2 corners[4];
    glm::vec2 uvs[4];
    glm::vec4 colors[4];      ///< straight alpha, 0..1
    TextureHandle texture{};  ///< null: white
    std::optional<PixelRect> scissor;
    bool operator==(const SpriteQuad&) const = default;
};

/// A run of quads that draws with one call.
struct SpriteDraw {
    TextureHandle texture{};
    std::optional<PixelRect> scissor;
    std::vector<uint32_t> quads;  ///< indices into SpriteBatch::Quads(), in draw order
};

class SpriteBatch {
  public:
    void Clear();
    /// Clip the following quads to this rectangle (pixels), or stop clipping with nullopt.
    void SetScissor(std::optional<PixelRect> rect) { scissor_ = rect; }
    /// An axis-aligned quad: rect (x, y, w, h) in pixels, uv rect (u0, v0, u1, v1), colour.
    void AddRect(glm::vec4 rect, glm::vec4 color, TextureHandle texture = {}, glm::vec4 uv = {0, 0, 1, 1});
    /// A vertical gradient (colour at the top edge, colour at the bottom edge).
    void AddGradient(glm::vec4 rect, glm::vec4 top, glm::vec4 bottom);
    /// Any quad (rotated, skewed, per-corner colours).
    void AddQuad(const SpriteQuad& quad);

    [[nodiscard]] const std::vector<SpriteQuad>& Quads() const { return quads_; }
    [[nodiscard]] bool Empty() const { return quads_.empty(); }
    /// The merged draws (see the file comment).
    [[nodiscard]] std::vector<SpriteDraw> BuildDraws() const;

  private:
    std::vector<SpriteQuad> quads_;
    std::optional<PixelRect> scissor_;
};

}  // namespace eng
