#pragma once
// Sprites: a region of a texture with its size and nine-slice borders, found by name. Shapes the UI
// needs everywhere are generated on first use, so screens need no image files:
//   Sprites::Rounded(28)     a rounded rectangle, corner radius 28 units, sliced (stretches to any size)
//   Sprites::Outline(28, 2)  only the 2-unit edge of that rounded rectangle (borders over translucent fills)
//   Sprites::Circle()        a disc (simple or filled images; radial progress)
//   Sprites::Shadow(28, 18)  the soft shadow of a rounded rectangle (see ShadowExtent)
//   Sprites::White()         a plain white block
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace eng {

class TextureAtlas;
struct Image;

struct Sprite {
    UiTexture texture{};
    /// (u0, v0, u1, v1), v0 = top edge.
    Vec4 uv{0, 0, 1, 1};
    /// Pixels.
    Vec2 size{0, 0};
    /// Nine-slice insets in pixels: left, bottom, right, top. Zero: no slicing.
    Vec4 border{0, 0, 0, 0};
    /// Sprite pixels per canvas unit (> 0): 2 makes a sprite drawn at its natural size twice as sharp.
    float pixelsPerUnit = 1;

    [[nodiscard]] bool valid() const { return size.x > 0 && size.y > 0; }
    [[nodiscard]] bool sliced() const { return border != Vec4(0); }
    /// Natural size in canvas units.
    [[nodiscard]] Vec2 unitSize() const { return size / pixelsPerUnit; }
};

class SpriteLibrary {
  public:
    explicit SpriteLibrary(TextureAtlas& atlas);
    ~SpriteLibrary();

    /// A sprite by name (generated shapes are made now if needed); nullptr for an unknown name.
    /// The pointer is valid until the library is destroyed.
    const Sprite* Find(const std::string& name);
    /// Packs an image into the atlas under this name (replacing an older one).
    const Sprite* Add(const std::string& name, const Image& image, Vec4 border = {}, float pixelsPerUnit = 1);
    /// Registers a ready sprite, e.g. a region of an external texture.
    const Sprite* Add(const std::string& name, const Sprite& sprite);
    /// Loads an image file (PNG, ...) into the atlas; nullptr (and a log line) when it cannot be read.
    const Sprite* LoadFile(const std::string& name, const std::string& path, Vec4 border = {});

  private:
    const Sprite* Generate(const std::string& name);
    TextureAtlas& atlas_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
};

namespace Sprites {
std::string White();
/// Radius in canvas units (> 0).
std::string Rounded(float radius);
/// The edge of a rounded rectangle, `width` units thick (0 < width <= radius).
std::string Outline(float radius, float width);
std::string Circle();
/// Shadow of a rounded rectangle of this radius, blurred over `blur` canvas units.
std::string Shadow(float radius, float blur);
/// How far a Shadow sprite reaches beyond the shape: draw it over the shape's rectangle grown by this
/// on every side (canvas units).
[[nodiscard]] float ShadowExtent(float blur);
}  // namespace Sprites

}  // namespace eng
