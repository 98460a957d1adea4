/*
 * Fills, samples, flips, saves and loads RGBA8 pixel buffers, and parses hex colours. Pixels sit
 * in one tightly packed array, top row first, and both the PNG writer and the file loader use that
 * same layout. Failures in saving and loading are logged and returned to the caller, while a bad
 * hex string yields magenta.
 */
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/files.h"
#include "engine/render/render_log.h"

namespace eng {

// The cast comes first so that the byte count is multiplied out in size_t, not int.
Image::Image(int w, int h, glm::u8vec4 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

glm::u8vec4 Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    // Four bytes per pixel, row after row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) *
    // 4 = 36.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 c) {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

glm::vec4 Image::MeanAtScreen(int x, int yFromBottom, int r) const {
    glm::vec4 sum(0.0f);
    int n = 0;
    // Clipping shrinks the divisor too: r = 1 at corner (0, 0) averages 4 pixels, not 9. A block
    // wholly outside gives zeros. Channels stay in 0..255.
    for (int yy = std::max(0, yFromBottom - r); yy <= std::min(height - 1, yFromBottom + r); ++yy) {
        for (int xx = std::max(0, x - r); xx <= std::min(width - 1, x + r); ++xx) {
            sum += glm::vec4(AtScreen(xx, yy));
            ++n;
        }
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

void Image::FlipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps outer rows inwards; with height 5 that is 0 with 4 and 1 with 3, and row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[y * row];
        uint8_t* b = &pixels[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool SavePng(const Image& image, const std::string& path) {
    // The encoder trusts the dimensions it is given, so a buffer shorter than they imply would be
    // read past its end.
    if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        render_detail::Log(render_detail::Level::Error, "png.empty", "nothing to write to " + path);
        return false;
    }
    // Encoded in memory and written like every other file the game stores: atomically, and never
    // through a link or over a device that stands where the picture should go.
    std::string png;
    // stb may deliver the PNG in several chunks, so each is added to the end.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        render_detail::Log(render_detail::Level::Error, "png.encode", "cannot encode " + path);
        return false;
    }
    std::string why;
    if (!WriteFileAtomic(path, png, &why)) {
        render_detail::Log(render_detail::Level::Error, "png.write", "cannot write " + path + ": " + why);
        return false;
    }
    return true;
}

std::optional<Image> LoadImageFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any source to RGBA; n receives the file's own channel count and
    // is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (data == nullptr) {
        const char* why = stbi_failure_reason();
        render_detail::Log(render_detail::Level::Error, "image.load",
                           path + ": " + (why != nullptr ? why : "unreadable"));
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

glm::vec4 HexColor(const char* hex) {
    const glm::vec4 bad(1, 0, 1, 1);
    if (hex == nullptr || hex[0] != '#') return bad;
    const size_t len = std::strlen(hex + 1);
    // Fixing the length first keeps the pair reads below inside the string.
    if (len != 6 && len != 8) return bad;
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float ch[4] = {0, 0, 0, 1};
    // "#FF8000" gives 255 / 255 = 1, 128 / 255 = 0.502 and 0; with no fourth pair, alpha keeps its
    // preset 1.
    for (size_t i = 0; i < len / 2; ++i) {
        const int hi = nib(hex[1 + 2 * i]), lo = nib(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return bad;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace eng
