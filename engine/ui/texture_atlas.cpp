/*
 * Packs RGBA images into fixed-size pages and returns where each one landed. Add tries the pages
 * in order and opens a new one when none has room. While the atlas holds pixels they go into the
 * page's image; after DropPixels they wait as pending blocks until TakeBlocks hands them over.
 * Page numbers are 1-based, so lookups subtract one, and 0 means nothing was packed.
 */
#include "engine/ui/texture_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace eng {

TextureAtlas::TextureAtlas(int pageWidth, int pageHeight)
    : width_(std::max(64, pageWidth)), height_(pageHeight > 0 ? std::max(64, pageHeight) : width_) {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    white_ = Add(8, 8, white.data(), 1, true);
    // Sample the middle only, so filtering never reaches a neighbour.
    const float cx = (static_cast<float>(white_.x) + 4.0f) / static_cast<float>(width_),
                cy = (static_cast<float>(white_.y) + 4.0f) / static_cast<float>(height_);
    // Both corners are the same point, so a quad of any size reads one texel position. On a 1024
    // page the block's pixels start at 1, after the padding, which puts the centre at 5/1024.
    white_.uv = {cx, cy, cx, cy};
}

Image TextureAtlas::BlankPage() const { return Image(width_, height_, {255, 255, 255, 0}); }

int TextureAtlas::usedRows(uint32_t page) const {
    int rows = 0;
    // A span's y is its first free row, so the largest y counts the rows in use, padding included.
    for (const Span& s : pages_[page - 1]->skyline) rows = std::max(rows, s.y);
    return rows;
}

// Nothing is queued for what is already packed, so the uploader must have every page's pixels
// before this call.
void TextureAtlas::DropPixels() {
    holdsPixels_ = false;
    for (auto& p : pages_) p->image = Image();
}

std::vector<AtlasBlock> TextureAtlas::TakeBlocks(uint32_t page) {
    if (page == 0 || page > pages_.size()) return {};
    // Taking the list leaves an empty one behind, so a block is handed out once.
    return std::exchange(pages_[page - 1]->pending, {});
}

// Pages live behind unique_ptr, so a Page reference survives growth of pages_.
TextureAtlas::Page& TextureAtlas::NewPage() {
    auto p = std::make_unique<Page>();
    if (holdsPixels_) p->image = BlankPage();
    p->skyline.push_back({0, 0, width_});
    pages_.push_back(std::move(p));
    return *pages_.back();
}

bool TextureAtlas::Place(Page& p, int w, int h, int& x, int& y) {
    // Skyline packing, bottom-left: the place whose top is the highest free (then leftmost). Images of
    // every height share rows, where shelves would leave a row's width empty beside a short glyph.
    if (w > width_ || h > height_) return false;
    std::vector<Span>& sky = p.skyline;
    int bestY = height_ + 1, bestX = 0;
    // Only the left ends of spans are tried. They run left to right, so the first one too close to
    // the right edge ends the search.
    for (size_t i = 0; i < sky.size() && sky[i].x + w <= width_; ++i) {
        int top = 0;
        // The image must clear the deepest span beneath it. With spans (x 0, y 10, width 20) and
        // (x 20, y 0, width 44), a 30-wide image gets top 10 at x 0 and top 0 at x 20, so it goes
        // to x 20.
        for (size_t j = i; j < sky.size() && sky[j].x < sky[i].x + w; ++j) top = std::max(top, sky[j].y);
        if (top + h <= height_ && top < bestY) {
            bestY = top;
            bestX = sky[i].x;
        }
    }
    if (bestY > height_) return false;
    x = bestX;
    y = bestY;
    // The new span over [x, x + w), what is left of the spans it covers beside it, equal neighbours
    // joined.
    const Span added{x, y + h, w};
    std::vector<Span> out;
    out.reserve(sky.size() + 2);
    auto push = [&out](const Span& s) {
        if (!out.empty() && out.back().y == s.y && out.back().x + out.back().width == s.x)
            out.back().width += s.width;
        else
            out.push_back(s);
    };
    bool placed = false;
    for (const Span& s : sky) {
        const int end = s.x + s.width;
        if (end <= x || s.x >= x + w) {
            if (!placed && s.x >= x + w) {
                push(added);
                placed = true;
            }
            push(s);
            continue;
        }
        if (s.x < x) push({s.x, s.y, x - s.x});
        // The new span replaces all it covers, giving up free rows beneath it, so each column
        // keeps a single free row. A 30x5 image in that example leaves (0, 10, 20), (20, 5, 30)
        // and (50, 0, 14).
        if (!placed) {
            push(added);
            placed = true;
        }
        if (end > x + w) push({x + w, s.y, end - (x + w)});
    }
    if (!placed) push(added);
    sky = std::move(out);
    return true;
}

AtlasRegion TextureAtlas::Add(int width, int height, const uint8_t* rgba, int padding, bool extrude) {
    if (width <= 0 || height <= 0) return {};
    padding = std::max(0, padding);
    const int w = width + 2 * padding, h = height + 2 * padding;
    int x = 0, y = 0;
    uint32_t pageIndex = 0;
    for (size_t i = 0; i < pages_.size() && pageIndex == 0; ++i)
        if (Place(*pages_[i], w, h, x, y)) pageIndex = static_cast<uint32_t>(i + 1);
    if (pageIndex == 0) {
        // Checked with padding, before a page is made, so an oversized image leaves no empty page
        // behind. A 1024 page with padding 1 takes images up to 1022 wide.
        if (w > width_ || h > height_) {
            Log::Warning("ui.atlas.too_big: a " + std::to_string(width) + "x" + std::to_string(height) +
                         " image does not fit an atlas page of " + std::to_string(width_) + "x" +
                         std::to_string(height_));
            return {};
        }
        Page& p = NewPage();
        // Cannot fail: the page is empty and the size was checked above.
        Place(p, w, h, x, y);
        pageIndex = static_cast<uint32_t>(pages_.size());
    }
    Page& p = *pages_[pageIndex - 1];
    // Into the page's pixels, or into a block of its own once the atlas no longer keeps them (padding
    // left as a new page starts, which is what the page holds there).
    uint8_t* dst = nullptr;
    int stride = width_ * 4, ox = x, oy = y;
    if (holdsPixels_) {
        dst = p.image.pixels.data();
    } else {
        AtlasBlock& b = p.pending.emplace_back();
        b = {x, y, w, h, {}};
        b.rgba.resize(static_cast<size_t>(w) * h * 4);
        // resize zeroed the bytes, so alpha stays 0 and the block starts transparent white.
        for (size_t i = 0; i < b.rgba.size(); i += 4) b.rgba[i] = b.rgba[i + 1] = b.rgba[i + 2] = 255;
        dst = b.rgba.data();
        stride = w * 4;
        ox = oy = 0;
    }
    for (int row = 0; row < h; ++row) {
        int sy = row - padding;
        if (sy < 0 || sy >= height) {
            if (!extrude) continue;
            // Clamping repeats the nearest edge row: with height 4 and padding 2, rows 0 and 1
            // copy source row 0, and rows 6 and 7 copy row 3.
            sy = std::clamp(sy, 0, height - 1);
        }
        for (int col = 0; col < w; ++col) {
            int sx = col - padding;
            if (sx < 0 || sx >= width) {
                if (!extrude) continue;
                sx = std::clamp(sx, 0, width - 1);
            }
            std::memcpy(dst + (oy + row) * stride + (ox + col) * 4, rgba + (sy * width + sx) * 4, 4);
        }
    }
    // Also raised for pending blocks, so an uploader comparing versions notices them.
    ++p.version;
    AtlasRegion r;
    r.page = pageIndex;
    // The region leaves the padding out: a place at x 10 with padding 1 gives x 11.
    r.x = x + padding;
    r.y = y + padding;
    r.width = width;
    r.height = height;
    const float pw = static_cast<float>(width_), ph = static_cast<float>(height_);
    r.uv = {static_cast<float>(r.x) / pw, static_cast<float>(r.y) / ph, static_cast<float>(r.x + width) / pw,
            static_cast<float>(r.y + height) / ph};
    return r;
}

}  // namespace eng
