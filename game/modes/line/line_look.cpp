/*
 * Draws the Line mode's pictures in code and registers them under the names by which the scene and
 * the screen ask for them. Numerals come from the UI's bold face through DrawText, round shapes
 * from signed distances passed to FillShape. EnsureRenderAssets fills the render system and
 * EnsureUiSprites the sprite library; both do nothing when their system is absent or their first
 * asset is already there. The numerals are baked into the images, so the UI system has to exist
 * before either runs. Player numbers count from 1 and are wrapped into the colour table.
 */
#include "game/modes/line/line_look.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/image.h"
#include "engine/render/image_paint.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"
#include "game/ui/palette.h"

namespace Line::Look {

namespace {
// The order is the player order. Raising kMaxPlayers needs a colour here as well, or the new
// entries get Color's default value.
constexpr eng::Color kPlayerColors[kMaxPlayers] = {Palette::kLinePlayer1, Palette::kLinePlayer2,
                                                   Palette::kLinePlayer3, Palette::kLinePlayer4,
                                                   Palette::kLinePlayer5, Palette::kLinePlayer6};
// Turns a player number that counts from 1 into an index from 0 to 5. The remainder is taken twice
// because % keeps the sign in C++: for k = 0 the first gives -1, adding 6 gives 5, and the result
// is the last player. For k = 7 it is 0.
int Wrap(int k) { return ((k - 1) % kMaxPlayers + kMaxPlayers) % kMaxPlayers; }
}  // namespace

eng::Color PlayerColor(int k) { return kPlayerColors[Wrap(k)]; }
// The index 3 is player 4, who gets dark ink; the others get white.
eng::Color PlayerInk(int k) { return Wrap(k) == 3 ? Palette::kText : Palette::kWhite; }

// The index is raised by 1 again, so the names run from 1 to 6, and 7 leads to the material of
// player 1.
std::string StoneFaceMaterial(int k) { return "LineStoneFace_" + std::to_string(Wrap(k) + 1); }
// Not wrapped: a material exists just for the distances that EnsureRenderAssets registers, the
// multiples of kMarkStep up to kMarkMax.
std::string MarkNumberMaterial(int metres) { return "LineMark_" + std::to_string(metres); }

// ---- drawing on images ----

namespace {
using eng::paint::SdCircle;
using eng::paint::ToU8;

/// The UI's bold face, which the numbers and marks are printed in.
eng::Font* NumberFont() {
    eng::UiSystem* ui = eng::UiSystem::Find();
    return ui ? ui->fonts().Get("StoneflickGothic", true) : nullptr;
}

/// Draws `text` centred on (cx, cy) at `px` pixels per em, widened by `outline` pixels in `outlineColor`
/// first when `outline` > 0.
void DrawText(eng::Image& img, const std::string& text, float cx, float cy, float px, const eng::Color& c,
              float outline = 0, const eng::Color& outlineColor = {0, 0, 0, 0}) {
    // Without the font the image keeps its other shapes and simply has no text.
    eng::Font* font = NumberFont();
    if (!font) return;
    const float scale = font->ScaleForSize(px);
    struct Placed {
        eng::GlyphBitmap bitmap;
        float x;
    };
    // The glyphs are laid out from 0 first and drawn afterwards, because the text can be centred
    // only when its full width is known. Keeping the bitmaps also lets the outline reuse them.
    std::vector<Placed> glyphs;
    float pen = 0;
    int prev = 0;
    for (char32_t cp : eng::DecodeUtf8(text)) {
        const int g = font->GlyphIndex(cp);
        // A prev of 0 stands for "no glyph before this one", so the first character gets no
        // kerning.
        if (prev) pen += font->Kern(prev, g) * scale;
        eng::GlyphBitmap b = font->Rasterize(g, scale);
        glyphs.push_back({b, pen + static_cast<float>(b.x0)});
        pen += font->Advance(g) * scale;
        prev = g;
    }
    // Centred on the digits' own height (ascent of the face times 0.72 is about a numeral's cap height).
    const float capHeight = font->ascent() * scale * 0.72f;
    // Image rows count downwards, so the baseline lies half a numeral's height below the centre:
    // with cy 64 and a height of 40 it is at row 84.
    const float left = cx - pen * 0.5f, baseline = cy + capHeight * 0.5f;
    auto stamp = [&](const eng::Color& colour, float dx, float dy) {
        for (const Placed& p : glyphs) {
            const int ox = static_cast<int>(std::lround(left + p.x + dx));
            const int oy = static_cast<int>(std::lround(baseline + p.bitmap.y0 + dy));
            for (int y = 0; y < p.bitmap.height; ++y)
                for (int x = 0; x < p.bitmap.width; ++x)
                    eng::paint::Blend(img, ox + x, oy + y, colour,
                                      p.bitmap.alpha[y * p.bitmap.width + x] / 255.0f);
        }
    };
    // The outline is the whole text stamped 12 times around a circle, 30 degrees apart, before the
    // text itself covers the middle. At the stone's outline of 5 pixels neighbouring stamps are
    // about 2.6 pixels apart, close enough to look like one edge; a much wider outline would need
    // more steps.
    if (outline > 0) {
        constexpr int kSteps = 12;
        for (int i = 0; i < kSteps; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / kSteps;
            stamp(outlineColor, std::cos(a) * outline, std::sin(a) * outline);
        }
    }
    stamp(c, 0, 0);
}

/// The lane's top: light maple boards along the lane, fine plank seams, darker edge bands, a faint centre
/// guide, and a short cross tick every metre. It tiles seamlessly along its length (one tile = 10 units).
eng::Image LaneImage() {
    // The wood is made kBlend rows taller than the tile, 1216 in all, so that the fade below has
    // rows after the tile's end to read from.
    constexpr int kW = 512, kH = 1024, kBlend = 192;
    const eng::Image wood = eng::MakeWoodImage({.width = kW,
                                                .height = kH + kBlend,
                                                .light = Palette::kLaneWood,
                                                .grain = Palette::kLaneGrain,
                                                .streaks = 22,
                                                .waviness = 0.45f,
                                                .fibre = 0.06f,
                                                .seed = 21});
    eng::Image img(kW, kH);
    // The first rows fade in from the rows after the tile's end, so the last row runs on into the first.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            glm::vec4 c = glm::vec4(wood.At(x, y));
            if (y < kBlend) {
                // At row 0 the weight is 0 and the pixel comes wholly from row 1024, which follows
                // row 1023 in the wood; at row 96 both count half, and from row 192 on the wood is
                // left as it is.
                const float t = static_cast<float>(y) / kBlend;
                c = glm::mix(glm::vec4(wood.At(x, y + kH)), c, t);
            }
            // The conversion to bytes cuts off the fraction, so the added 0.5 makes it round:
            // 127.6 becomes 128, not 127.
            img.Set(x, y, glm::u8vec4(c + 0.5f));
        }
    const glm::vec4 seam = Palette::kLaneSeam;
    constexpr int kPlanks = 8;
    for (int i = 1; i < kPlanks; ++i) {
        const float x = static_cast<float>(kW) * i / kPlanks;
        // Seven seams, 64 pixels apart, part the eight planks. The lines run 2 pixels past both
        // ends so that their ends fall outside the image and leave no mark where tiles meet.
        eng::DrawLine(img, {x, -2}, {x, kH + 2.0f}, 1.2f, glm::vec4(seam.r, seam.g, seam.b, 0.45f));
    }
    // The edges: a darker band with a thin light line inside, so the lane's end is plain to see.
    const glm::vec4 edge = Palette::kLaneEdge;
    // A band 14 wide centred on 7 covers pixels 0 to 14, and the light line at 17 covers 16 to 18,
    // just inside it.
    for (float x : {7.0f, kW - 7.0f}) eng::DrawLine(img, {x, -2}, {x, kH + 2.0f}, 14, edge);
    const glm::vec4 inner = Palette::kLaneEdgeLine;
    for (float x : {17.0f, kW - 17.0f})
        eng::DrawLine(img, {x, -2}, {x, kH + 2.0f}, 2.0f, glm::vec4(inner.r, inner.g, inner.b, 0.7f));
    const glm::vec4 guide = Palette::kLaneGuide;
    eng::DrawLine(img, {kW * 0.5f, -2}, {kW * 0.5f, kH + 2.0f}, 2.0f,
                  glm::vec4(guide.r, guide.g, guide.b, 0.35f));
    // Metre ticks at both edges (ten a tile).
    for (int m = 0; m < 10; ++m) {
        // The ticks are 102.4 pixels apart. The loop stops at 9 because a tenth tick would be the
        // first one of the next tile.
        const float y = static_cast<float>(kH) * m / 10;
        // The right tick starts at 470 and ends at 488, which mirrors the left one from 24 to 42.
        for (float x0 : {24.0f, kW - 24.0f - 18})
            eng::DrawLine(img, {x0, y}, {x0 + 18, y}, 2.0f, glm::vec4(guide.r, guide.g, guide.b, 0.6f));
    }
    return img;
}

/// The number on a stone's top: a ring in the player's ink and the numeral inside it.
eng::Image StoneFaceImage(int k) {
    constexpr int kSize = 256;
    const float c = kSize * 0.5f;
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    const eng::Color ink = PlayerInk(k);
    // The distance to a circle, made positive and less half the line's width, is negative only
    // within a ring. Here the radius is 102.4 and the half width about 4.6, so the ring is some 9
    // pixels wide.
    eng::paint::FillShape(img, eng::Color(ink.r, ink.g, ink.b, 0.85f), [&](float x, float y) {
        return std::abs(SdCircle(x, y, c, c, kSize * 0.40f)) - kSize * 0.018f;
    });
    // The outline contrasts with the ink: red above 0.5 counts as light ink and gets a dark
    // outline, anything else a light one.
    const eng::Color shade = ink.r > 0.5f ? eng::Color(0, 0, 0, 0.35f) : eng::Color(1, 1, 1, 0.35f);
    DrawText(img, std::to_string(k), c, c, kSize * 0.62f, ink, 5, shade);
    return img;
}

/// A distance printed on the lane like paint: the metres in dark brown.
eng::Image MarkNumberImage(int metres) {
    eng::Image img(256, 128, {0, 0, 0, 0});
    DrawText(img, std::to_string(metres), 128, 64, 96, eng::WithAlpha(Palette::kLanePaint, 0.8f));
    return img;
}

/// The goal line: a red-orange band with white edges, bright enough to read at the far end of the lane.
eng::Image GoalLineImage() {
    eng::Image img(8, 64, {0, 0, 0, 0});
    // The shade depends on the row alone, so 8 columns are enough. Taken at pixel centres, the
    // edges are rows 0 to 9 and 54 to 63, with 44 red rows between them.
    for (int y = 0; y < img.height; ++y) {
        const float v = (y + 0.5f) / img.height;
        const bool edge = v < 0.16f || v > 0.84f;
        const eng::Color c = edge ? Palette::kGoalEdge : Palette::kGoalRed;
        for (int x = 0; x < img.width; ++x) img.Set(x, y, ToU8(c));
    }
    return img;
}

/// A soft band that fades out on both sides of the goal line (drawn additively).
eng::Image GoalGlowImage() {
    eng::Image img(8, 128, {0, 0, 0, 0});
    for (int y = 0; y < img.height; ++y) {
        // Here v runs from -1 to 1 across the band. The strength is 0.55 in the middle and falls
        // to about 0.004 at the rim, so the glow has no visible border.
        const float v = (y + 0.5f) / img.height * 2 - 1;
        const float a = std::exp(-v * v * 5.0f) * 0.55f;
        for (int x = 0; x < img.width; ++x) img.Set(x, y, ToU8(eng::WithAlpha(Palette::kGoalGlow, a)));
    }
    return img;
}
}  // namespace

// ---- render assets ----

void SetTextureScale(eng::MeshRenderer& mesh, eng::Vec2 scale) {
    eng::RenderSystem* rs = eng::RenderSystem::Find();
    eng::Renderer* r = rs ? rs->renderer() : nullptr;
    // A renderer is found only through a render system, so past this check `rs` is known to be
    // valid as well.
    if (!r) return;
    // A handle set on the mesh comes before its material name. The scale is written into the
    // material itself, so other meshes that use the same material change with it.
    const eng::MaterialHandle h =
        mesh.material.IsNull() ? rs->FindMaterial(mesh.materialName) : mesh.material;
    // The description is read, changed in one field and written back, which keeps the texture and
    // the other settings. An unknown material is left alone.
    std::optional<eng::MaterialDesc> desc = r->GetMaterial(h);
    if (!desc) return;
    desc->uvScale = scale;
    r->SetMaterial(h, *desc);
}

void EnsureRenderAssets() {
    eng::RenderSystem* rs = eng::RenderSystem::Find();
    if (!rs || !rs->renderer()) return;
    // The stone mesh stands for the whole set, which is registered in one go below. Without a
    // renderer nothing has been registered, so a later call can still do the work.
    if (!rs->FindMesh(kStoneMesh).IsNull()) return;
    eng::Renderer& r = *rs->renderer();

    rs->RegisterMesh(kStoneMesh, r.CreateMesh(eng::MakeCylinder({.radius = kStoneRadius,
                                                                 .height = kStoneHeight,
                                                                 .bevel = 0.075f,
                                                                 .dome = 0.025f,
                                                                 .segments = 48})));
    rs->RegisterMesh(kDecalMesh, r.CreateMesh(eng::MakePlane({.size = {1, 1}})));
    eng::MeshData top = eng::MakePlane({.size = {1, 1}});
    // Moves the plane from -0.5..0.5 to 0..1 along z, so that its origin is the back end. A z
    // scale of 30 then stretches the lane from its position to 30 ahead while the back stays put,
    // which is the reach LaneMarks computes.
    for (auto& p : top.positions) p.z += 0.5f;
    rs->RegisterMesh(kLaneTopMesh, r.CreateMesh(top));

    rs->RegisterMaterial(kStoneMaterial,
                         r.CreateMaterial({.specular = 0.38f, .shininess = 90.0f, .rim = 0.4f}));
    // Polished: a brighter, tighter highlight than the duel's boards.
    rs->RegisterMaterial(
        kLaneMaterial,
        r.CreateMaterial({.texture = r.CreateTexture(LaneImage()), .specular = 0.42f, .shininess = 70.0f}));
    const eng::Image side = eng::MakeWoodImage({.width = 256,
                                                .height = 512,
                                                .light = Palette::kLaneSide,
                                                .grain = Palette::kLaneSideGrain,
                                                .streaks = 12,
                                                .seed = 4});
    rs->RegisterMaterial(kLaneSideMaterial,
                         r.CreateMaterial({.texture = r.CreateTexture(side), .specular = 0.1f}));
    rs->RegisterMaterial(kDropMaterial,
                         r.CreateMaterial({.baseColor = Palette::kLaneDrop, .specular = 0.0f}));
    // For pictures shown once: without repeating, filtering at one edge does not pick up pixels
    // from the opposite edge. The lane and its side keep the default.
    const eng::TextureDesc clamp{.repeat = false};
    // Unlit, so the line keeps its brightness where the lamp's light is weak.
    rs->RegisterMaterial(kGoalLineMaterial,
                         r.CreateMaterial({.texture = r.CreateTexture(GoalLineImage(), clamp),
                                           .shading = eng::Shading::Unlit,
                                           .blend = eng::BlendMode::Alpha}));
    rs->RegisterMaterial(kGoalGlowMaterial,
                         r.CreateMaterial({.texture = r.CreateTexture(GoalGlowImage(), clamp),
                                           .shading = eng::Shading::Unlit,
                                           .blend = eng::BlendMode::Additive,
                                           .doubleSided = true}));
    rs->RegisterMaterial(kPaintMaterial, r.CreateMaterial({.shading = eng::Shading::Unlit,
                                                           .blend = eng::BlendMode::Alpha,
                                                           .doubleSided = true}));
    rs->RegisterMaterial(kPostMaterial, r.CreateMaterial({.baseColor = Palette::kPrimary, .specular = 0.3f}));
    for (int k = 1; k <= kMaxPlayers; ++k)
        rs->RegisterMaterial(StoneFaceMaterial(k),
                             r.CreateMaterial({.texture = r.CreateTexture(StoneFaceImage(k), clamp),
                                               .blend = eng::BlendMode::Alpha,
                                               .specular = 0.2f}));
    // The step is cut to a whole number, so kMarkStep must be at least 1; at 0 the loop would not
    // end.
    for (int m = static_cast<int>(kMarkStep); m <= kMarkMax; m += static_cast<int>(kMarkStep))
        rs->RegisterMaterial(MarkNumberMaterial(m),
                             r.CreateMaterial({.texture = r.CreateTexture(MarkNumberImage(m), clamp),
                                               .blend = eng::BlendMode::Alpha,
                                               .specular = 0.1f}));
}

// ---- UI sprites ----

std::string MarkerSprite(int k) { return "line:marker_" + std::to_string(Wrap(k) + 1); }
std::string FallenChipSprite() { return "line:fallen_chip"; }
std::string ArrowSprite(bool right) { return right ? "line:arrow_right" : "line:arrow_left"; }

namespace {
// The layers are painted from back to front: shadow, rim, body, highlight, numeral.
eng::Image MarkerImage(int k) {
    constexpr int kSize = 96;
    const float c = kSize * 0.5f;
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    // The shadow is the stone's disc moved 3 pixels down, so it reaches row 93 of 96. Dividing the
    // distance by 3 spreads the edge's fade over three times the width and makes it soft.
    eng::paint::FillShape(img, eng::Color(0, 0, 0, 0.25f),
                          [&](float x, float y) { return SdCircle(x, y, c, c + 3, 42) / 3; });
    const eng::Color body = PlayerColor(k);
    const eng::Color rim(body.r * 0.7f, body.g * 0.7f, body.b * 0.7f, 1);
    eng::paint::FillShape(img, rim, [&](float x, float y) { return SdCircle(x, y, c, c, 42); });
    // The body's radius is 4 less than the rim's, which leaves a 4-pixel ring in the darker shade.
    eng::paint::FillShape(img, body, [&](float x, float y) { return SdCircle(x, y, c, c, 38); });
    eng::paint::FillShape(img, eng::Color(1, 1, 1, 0.22f),
                          [&](float x, float y) { return SdCircle(x, y, c - 12, c - 14, 12) / 5; });
    DrawText(img, std::to_string(k), c, c, 52, PlayerInk(k));
    return img;
}

eng::Image ArrowImage(bool right) {
    constexpr int kSize = 96;
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    // A chevron: two thick rounded strokes meeting at the tip.
    const float s = right ? 1.0f : -1.0f, c = kSize * 0.5f;
    // The right arrow has its tip at x 64 and its arms at x 34, from y 20 to 76; for the left one
    // the sign of s mirrors this about the centre.
    const glm::vec2 tip{c + s * 16, c}, top{c - s * 14, c - 28}, bottom{c - s * 14, c + 28};
    auto sdSegment = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        // The nearest point is held within the segment, so beyond an end the distance is measured
        // to the end point, which gives the strokes round ends.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t));
    };
    eng::paint::FillShape(img, eng::Color(1, 1, 1, 1), [&](float x, float y) {
        const glm::vec2 p{x, y};
        // The nearer of the two strokes counts, which joins them at the tip. Taking off 8 makes
        // each stroke 16 pixels wide.
        return std::min(sdSegment(p, top, tip), sdSegment(p, bottom, tip)) - 8;
    });
    return img;
}
}  // namespace

void EnsureUiSprites() {
    eng::UiSystem* ui = eng::UiSystem::Find();
    // The first marker stands for the whole set, so a repeated call does not draw the images
    // again.
    if (!ui || ui->sprites().Find(MarkerSprite(1))) return;
    eng::SpriteLibrary& s = ui->sprites();
    for (int k = 1; k <= kMaxPlayers; ++k) s.Add(MarkerSprite(k), MarkerImage(k), {}, 2);
    eng::Image chip(64, 64, {0, 0, 0, 0});
    eng::paint::FillShape(chip, Palette::kWhite, [&](float x, float y) {
        // The distance to a rounded square: a core reaching 12 from the centre, widened by a
        // radius of 18, spans 2 to 62 of the 64 pixels. At x 62, y 32, qx is 18 and qy is -12,
        // which gives 0, the edge.
        const float qx = std::abs(x - 32) - 12, qy = std::abs(y - 32) - 12;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 18;
    });
    // The chip is white so that the image using it sets the colour. Borders of 30 hold the round
    // corners, which end at pixel 20, and leave the middle 4 pixels to stretch.
    s.Add(FallenChipSprite(), chip, {30, 30, 30, 30}, 2);
    for (bool right : {false, true}) s.Add(ArrowSprite(right), ArrowImage(right), {}, 2);
}

}  // namespace Line::Look
