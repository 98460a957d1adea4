#pragma once
// The UI atlas: glyphs, generated shapes and small images packed into a few RGBA pages, so that most
// of the UI draws from one texture. Pages start transparent white, so that filtering at the edge of a
// glyph or shape never darkens it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace eng {

/// A packed rectangle. uv = (u0, v0, u1, v1) with v0 the top edge.
struct AtlasRegion {
    uint32_t page = 0;  ///< 1-based; 0 = nothing was packed
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Vec4 uv{0, 0, 0, 0};
    [[nodiscard]] bool valid() const { return page != 0; }
};

/// A block of a page added after the atlas let go of its pixels: the uploader copies it into the page's
/// texture (rows top first, padding included).
struct AtlasBlock {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class TextureAtlas {
  public:
    /// Pages of pageWidth x pageHeight pixels (each >= 64; a height of 0 makes square pages).
    explicit TextureAtlas(int pageWidth = 1024, int pageHeight = 0);

    /// Copies a width x height RGBA block (rows top first) into a page, with `padding` pixels around
    /// it; extrude = true repeats the edge pixels into the padding (images that are stretched or
    /// sliced), else the padding stays transparent. An empty region when it cannot fit any page.
    AtlasRegion Add(int width, int height, const uint8_t* rgba, int padding = 1, bool extrude = false);

    /// A region of pure white (solid quads sample its middle).
    [[nodiscard]] const AtlasRegion& white() const { return white_; }

    [[nodiscard]] int pageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] int pageSize() const { return width_; }  ///< a page's width
    [[nodiscard]] int pageHeight() const { return height_; }
    /// Rows of a page (1-based) that its images reach down to so far.
    [[nodiscard]] int usedRows(uint32_t page) const;
    /// Pixels of a page (1-based); empty once the atlas let go of them.
    [[nodiscard]] const Image& page(uint32_t page) const { return pages_[page - 1]->image; }
    /// Whether the atlas keeps every page's pixels (until DropPixels).
    [[nodiscard]] bool holdsPixels() const { return holdsPixels_; }
    /// The uploader holds every page on the GPU: the atlas stops keeping the pages' pixels, and what is
    /// added from now on waits as blocks for TakeBlocks (a page made later starts transparent white).
    void DropPixels();
    /// The blocks added to a page since the last call (pixels dropped only).
    std::vector<AtlasBlock> TakeBlocks(uint32_t page);
    /// A page's size filled as a new page starts (transparent white).
    [[nodiscard]] Image BlankPage() const;
    /// Grows whenever the page's pixels change (uploaders compare it with what they sent).
    [[nodiscard]] uint64_t version(uint32_t page) const { return pages_[page - 1]->version; }

  private:
    /// A run of columns [x, x + width) whose first free row is y: the skyline of what is packed.
    struct Span {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    struct Page {
        Image image;
        std::vector<Span> skyline;  ///< left to right, covering the page's width
        uint64_t version = 1;
        std::vector<AtlasBlock> pending;  ///< after DropPixels
    };
    bool Place(Page& p, int w, int h, int& x, int& y);
    Page& NewPage();

    int width_;
    int height_;
    std::vector<std::unique_ptr<Page>> pages_;
    AtlasRegion white_{};
    bool holdsPixels_ = true;
};

}  // namespace eng
