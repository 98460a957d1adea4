/*
 * Resolves sprite names and draws built-in shapes on demand. The Sprites functions only compose
 * names, such as ui:rounded/12 for a radius of 12. Find looks in sprites_ first and passes an
 * unknown name with the ui: prefix to Generate, which parses it, draws white pixels with the shape
 * in the alpha channel and hands the image to Add. Add packs it into the atlas and stores the
 * sprite under its name, so the next Find returns it without drawing.
 */
#include "engine/ui/sprite.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/ui/texture_atlas.h"

namespace eng {
namespace {

// Rounded shapes are made at twice their unit size so that they stay crisp on larger screens.
constexpr float kShapeDensity = 2.0f;

std::string Num(float v) {
    char buf[32];
    // Drops trailing zeros, so 12.0 becomes 12. Values that agree in six significant digits share
    // a name and therefore a sprite.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Signed distance (pixels, negative inside) from p to a rounded box centred at c.
float RoundedBoxDistance(Vec2 p, Vec2 c, Vec2 half, float r) {
    // Measures to a box shrunk by r, then subtracts r to round the corners. With half size 10, r 4
    // and a point 13 to the right, q is (7, -6) and the distance 7 - 4 = 3. The min term counts
    // only inside the shrunk box.
    const Vec2 q = glm::abs(p - c) - (half - Vec2(r));
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

Image Shape(int w, int h, const auto& alphaAt) {
    // Transparent pixels stay white as well, so blending neighbours along an edge brings in no
    // other colour.
    Image img(w, h, {255, 255, 255, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a =
                Mathf::Clamp01(alphaAt(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
            img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))});
        }
    return img;
}

}  // namespace

namespace Sprites {
std::string White() { return "ui:white"; }
std::string Rounded(float radius) { return "ui:rounded/" + Num(radius); }
std::string Outline(float radius, float width) { return "ui:outline/" + Num(radius) + "/" + Num(width); }
std::string Circle() { return "ui:circle"; }
std::string Shadow(float radius, float blur) { return "ui:shadow/" + Num(radius) + "/" + Num(blur); }
// Generate uses half the blur as sigma, so from a blur of 1 up this covers three sigma: a blur of
// 8 gives 12.
float ShadowExtent(float blur) { return std::ceil(std::max(0.0f, blur) * 1.5f); }
}  // namespace Sprites

SpriteLibrary::SpriteLibrary(TextureAtlas& atlas) : atlas_(atlas) {}
SpriteLibrary::~SpriteLibrary() = default;

const Sprite* SpriteLibrary::Find(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second.get();
    if (name.rfind("ui:", 0) == 0) return Generate(name);
    return nullptr;
}

const Sprite* SpriteLibrary::Add(const std::string& name, const Sprite& sprite) {
    auto& slot = sprites_[name];
    // The library owns the sprite. Adding a name again destroys the former one, so pointers handed
    // out for it earlier must no longer be used.
    slot = std::make_unique<Sprite>(sprite);
    return slot.get();
}

const Sprite* SpriteLibrary::Add(const std::string& name, const Image& image, Vec4 border, float ppu) {
    const AtlasRegion r = atlas_.Add(image.width, image.height, image.pixels.data(), 2, true);
    // Nothing is stored on failure, so a later Find of a generated name tries again.
    if (!r.valid()) return nullptr;
    Sprite s;
    s.texture.page = r.page;
    s.uv = r.uv;
    s.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    s.border = border;
    s.pixelsPerUnit = ppu > 0 ? ppu : 1;
    return Add(name, s);
}

const Sprite* SpriteLibrary::LoadFile(const std::string& name, const std::string& path, Vec4 border) {
    auto img = LoadImageFile(path);
    if (!img) {
        Log::Warning("ui.sprite.unreadable: '" + path + "' could not be read for sprite '" + name + "'");
        return nullptr;
    }
    return Add(name, *img, border);
}

const Sprite* SpriteLibrary::Generate(const std::string& name) {
    // Relies on the three-character prefix that Find has checked.
    std::string kind = name.substr(3);
    std::vector<float> args;
    if (size_t slash = kind.find('/'); slash != std::string::npos) {
        std::stringstream ss(kind.substr(slash + 1));
        std::string part;
        while (std::getline(ss, part, '/')) {
            char* end = nullptr;
            const float v = std::strtof(part.c_str(), &end);
            // Rejects empty parts, trailing characters, zero, negatives and, through the negated
            // comparison, NaN. The upper limit bounds the image: a rounded radius of 512 makes
            // 2050 pixels a side.
            if (end == part.c_str() || *end != '\0' || !(v > 0) || v > 512) return nullptr;
            args.push_back(v);
        }
        kind = kind.substr(0, slash);
    }
    if (kind == "white" && args.empty()) {
        Sprite s;
        s.texture.page = atlas_.white().page;
        s.uv = atlas_.white().uv;
        s.size = {8, 8};
        return Add(name, s);
    }
    if (kind == "circle" && args.empty()) {
        constexpr int d = 256;
        const Image img =
            Shape(d, d, [](Vec2 p) { return 0.5f - (glm::length(p - Vec2(d / 2.0f)) - d / 2.0f + 1.0f); });
        return Add(name, img, {}, 1);
    }
    if (kind == "rounded" && args.size() == 1) {
        const float r = std::round(args[0] * kShapeDensity);
        // Two pixels remain between the corners as the stretchable middle. Radius 12 gives r 24, a
        // side of 50 and borders of 24 pixels, which are 12 units again at this density.
        const int s = static_cast<int>(r) * 2 + 2;
        const Vec2 c(static_cast<float>(s) / 2);
        const Image img = Shape(s, s, [&](Vec2 p) { return 0.5f - RoundedBoxDistance(p, c, c, r); });
        return Add(name, img, Vec4(r), kShapeDensity);
    }
    if (kind == "outline" && args.size() == 2 && args[1] <= args[0]) {
        const float r = std::round(args[0] * kShapeDensity), w = args[1] * kShapeDensity;
        const int s = static_cast<int>(r) * 2 + 2;
        const Vec2 c(static_cast<float>(s) / 2);
        const Image img = Shape(s, s, [&](Vec2 p) {
            const float outer = Mathf::Clamp01(0.5f - RoundedBoxDistance(p, c, c, r));
            const float inner =
                Mathf::Clamp01(0.5f - RoundedBoxDistance(p, c, c - Vec2(w), std::max(r - w, 0.0f)));
            return outer - inner;
        });
        return Add(name, img, Vec4(r), kShapeDensity);
    }
    if (kind == "shadow" && args.size() == 2) {
        // Drawn at one pixel per unit, unlike the crisp shapes, so radius and blur are not scaled.
        const float r = std::round(args[0]), extent = Sprites::ShadowExtent(args[1]);
        const float sigma = std::max(0.5f, args[1] / 2.0f);
        const int s = static_cast<int>(2 * (extent + r)) + 2;
        const Vec2 c(static_cast<float>(s) / 2);
        const Image img = Shape(s, s, [&](Vec2 p) {
            const float d = RoundedBoxDistance(p, c, c - Vec2(extent), r);
            // The profile of a straight edge under a Gaussian blur: 0.5 on the edge, towards 1
            // inside and 0 outside. The box is inset by extent to leave room for the fade, which
            // is down to about 0.001 at three sigma.
            return 0.5f * std::erfc(d / (sigma * 1.41421356f));
        });
        return Add(name, img, Vec4(extent + r), 1);
    }
    return nullptr;
}

}  // namespace eng
