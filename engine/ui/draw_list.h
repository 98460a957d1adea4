#pragma once
// The UI's backend-neutral output: textured, coloured quads in screen pixels (origin bottom-left) with
// an optional scissor rectangle, in draw order, grouped into runs that share texture and scissor.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_handle.h"
#include "engine/ui/ui_math.h"

namespace eng {

/// What a quad samples: a page of the UI atlas (1-based), an external texture (a render texture, a
/// video frame), or nothing (page 0 and no external texture: plain white).
struct UiTexture {
    uint32_t page = 0;
    TextureHandle external{};
    [[nodiscard]] bool IsExternal() const { return !external.IsNull(); }
    friend bool operator==(const UiTexture&, const UiTexture&) = default;
    template <class V>
    void Fields(V& v) {
        v("page", page);
        v("externalIndex", external.index);
        v("externalGeneration", external.generation);
    }
};

/// A pixel rectangle: bottom-left corner and size.
struct UiScissor {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const UiScissor&, const UiScissor&) = default;
    /// The smallest whole-pixel rectangle covering `r`.
    static UiScissor Covering(const UiRect& r);
};

/// Corners counter-clockwise from bottom-left; uv v = 0 is the top row of the texture.
struct UiQuad {
    Vec2 pos[4];
    Vec2 uv[4];
    Color color{1, 1, 1, 1};  ///< straight alpha
};

/// A run of consecutive quads with the same texture and scissor.
struct UiDrawCmd {
    UiTexture texture{};
    bool clipped = false;
    UiScissor scissor{};
    uint32_t first = 0;  ///< index of the first quad
    uint32_t count = 0;
};

class UiDrawList {
  public:
    void Clear() {
        quads_.clear();
        cmds_.clear();
    }
    void Add(const UiQuad& q, const UiTexture& tex, const UiScissor* scissor);
    [[nodiscard]] const std::vector<UiQuad>& quads() const { return quads_; }
    [[nodiscard]] const std::vector<UiDrawCmd>& commands() const { return cmds_; }
    [[nodiscard]] bool empty() const { return quads_.empty(); }

  private:
    std::vector<UiQuad> quads_;
    std::vector<UiDrawCmd> cmds_;
};

}  // namespace eng
