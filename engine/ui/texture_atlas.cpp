#include "engine/ui/texture_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace eng {

TextureAtlas::TextureAtlas(int pageSize) : size_(std::max(64, pageSize)) {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    white_ = Add(8, 8, white.data(), 1, true);
    // Sample the middle only, so filtering never reaches a neighbour.
    const float s = static_cast<float>(size_);
    const float cx = (static_cast<float>(white_.x) + 4.0f) / s,
                cy = (static_cast<float>(white_.y) + 4.0f) / s;
    white_.uv = {cx, cy, cx, cy};
}

Image TextureAtlas::BlankPage() const { return Image(size_, size_, {255, 255, 255, 0}); }

void TextureAtlas::DropPixels() {
    holdsPixels_ = false;
    for (auto& p : pages_) p->image = Image();
}

std::vector<AtlasBlock> TextureAtlas::TakeBlocks(uint32_t page) {
    if (page == 0 || page > pages_.size()) return {};
    return std::exchange(pages_[page - 1]->pending, {});
}

TextureAtlas::Page& TextureAtlas::NewPage() {
    auto p = std::make_unique<Page>();
    if (holdsPixels_) p->image = BlankPage();
    pages_.push_back(std::move(p));
    return *pages_.back();
}

bool TextureAtlas::Place(Page& p, int w, int h, int& x, int& y) {
    // Shelf packing: the first shelf tall enough (but not far taller) with room left.
    for (Shelf& s : p.shelves) {
        if (h <= s.height && h * 2 >= s.height && s.x + w <= size_) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (p.nextY + h > size_ || w > size_) return false;
    // Shelf heights rounded up a little so that glyphs of nearby sizes share shelves.
    const int sh = std::min(size_ - p.nextY, (h + 3) / 4 * 4);
    p.shelves.push_back({p.nextY, sh, w});
    x = 0;
    y = p.nextY;
    p.nextY += sh;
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
        if (w > size_ || h > size_) {
            Log::Warning("ui.atlas.too_big: a " + std::to_string(width) + "x" + std::to_string(height) +
                         " image does not fit an atlas page of " + std::to_string(size_));
            return {};
        }
        Page& p = NewPage();
        Place(p, w, h, x, y);
        pageIndex = static_cast<uint32_t>(pages_.size());
    }
    Page& p = *pages_[pageIndex - 1];
    // Into the page's pixels, or into a block of its own once the atlas no longer keeps them (padding
    // left as a new page starts, which is what the page holds there).
    uint8_t* dst = nullptr;
    int stride = size_ * 4, ox = x, oy = y;
    if (holdsPixels_) {
        dst = p.image.pixels.data();
    } else {
        AtlasBlock& b = p.pending.emplace_back();
        b = {x, y, w, h, {}};
        b.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < b.rgba.size(); i += 4) b.rgba[i] = b.rgba[i + 1] = b.rgba[i + 2] = 255;
        dst = b.rgba.data();
        stride = w * 4;
        ox = oy = 0;
    }
    for (int row = 0; row < h; ++row) {
        int sy = row - padding;
        if (sy < 0 || sy >= height) {
            if (!extrude) continue;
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
    ++p.version;
    AtlasRegion r;
    r.page = pageIndex;
    r.x = x + padding;
    r.y = y + padding;
    r.width = width;
    r.height = height;
    const float s = static_cast<float>(size_);
    r.uv = {static_cast<float>(r.x) / s, static_cast<float>(r.y) / s, static_cast<float>(r.x + width) / s,
            static_cast<float>(r.y + height) / s};
    return r;
}

}  // namespace eng
