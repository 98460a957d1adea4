#include "game/modes/duel/duel_look.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/utf8.h"
#include "engine/render/image.h"
#include "engine/render/image_paint.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "game/core/board_grids.h"
#include "game/core/fall_fade.h"
#include "game/ui/palette.h"

namespace Pvp::Look {

eng::Vec3 JanggiPoint(int file, int rank) {
    return {(file - (kJanggiFiles - 1) * 0.5f) * kJanggiSpacing, kBoardTop,
            ((kJanggiRanks - 1) * 0.5f - rank) * kJanggiSpacing};
}

// ---- pieces ----

namespace {
struct PieceInfo {
    const char* name;
    const char* blue;  // Cho
    const char* red;   // Han
    float radius;      // octagon circumradius
    float height;
    int size;  // body mesh: 0 small, 1 middle, 2 large
};
constexpr PieceInfo kPieces[kJanggiPieceKinds] = {
    {"General", "楚", "漢", 0.52f, 0.24f, 2}, {"Chariot", "車", "車", 0.44f, 0.21f, 1},
    {"Horse", "馬", "馬", 0.44f, 0.21f, 1},   {"Elephant", "象", "象", 0.44f, 0.21f, 1},
    {"Guard", "士", "士", 0.36f, 0.19f, 0},   {"Cannon", "包", "包", 0.44f, 0.21f, 1},
    {"Soldier", "卒", "兵", 0.36f, 0.19f, 0},
};
const PieceInfo& Info(JanggiPiece p) { return kPieces[static_cast<int>(p)]; }
}  // namespace

const char* JanggiCharacter(JanggiPiece piece, bool red) { return red ? Info(piece).red : Info(piece).blue; }
float JanggiPieceRadius(JanggiPiece piece) { return Info(piece).radius; }
// Between the octagon's inscribed (0.924 R) and circumscribed radius: a hit looks like a touch.
float JanggiColliderRadius(JanggiPiece piece) { return Info(piece).radius * 0.94f; }
float JanggiPieceHeight(JanggiPiece piece) { return Info(piece).height; }
const char* JanggiPieceName(JanggiPiece piece) { return Info(piece).name; }
std::string JanggiBodyMesh(JanggiPiece piece) { return "DuelJanggiBody" + std::to_string(Info(piece).size); }
std::string JanggiFaceMaterial(JanggiPiece piece, bool red) {
    return std::string("DuelJanggiFace_") + (red ? "Red_" : "Blue_") + Info(piece).name;
}

// ---- drawing on images ----

namespace {
using eng::paint::Blend;
using eng::paint::FillShape;
using eng::paint::SdCircle;
using eng::paint::SdOctagon;
using eng::paint::SdRoundedRect;

/// A font with the pieces' characters: the game's own CJK serif subset, else a system CJK font.
eng::Font* PieceFont() {
    static std::unique_ptr<eng::Font> font;
    static bool tried = false;
    if (tried) return font.get();
    tried = true;
    const std::string own = eng::Resources::Resolve("fonts/StoneflickPieces.otf");
    const std::string paths[] = {
        own,
        "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/nanum/NanumMyeongjoBold.ttf",
    };
    for (const std::string& p : paths) {
        if (p.empty()) continue;
        std::string err;
        auto f = eng::Font::Load("DuelPieces", p, &err);
        if (f && f->GlyphIndex(U'車') != 0 && f->GlyphIndex(U'漢') != 0) {
            font = std::move(f);
            return font.get();
        }
    }
    eng::Log::Warning("duel look: no font with the Janggi characters; the pieces show no characters");
    return nullptr;
}

/// Draws one character centred on (cx, cy), `px` pixels per em, in colour `c`.
void DrawCharacter(eng::Image& img, const char* utf8, float cx, float cy, float px, const eng::Color& c) {
    eng::Font* font = PieceFont();
    if (!font) return;
    std::u32string cps = eng::DecodeUtf8(utf8);
    if (cps.empty()) return;
    const int glyph = font->GlyphIndex(cps[0]);
    if (glyph == 0) return;
    const eng::GlyphBitmap g = font->Rasterize(glyph, font->ScaleForSize(px));
    const int ox = static_cast<int>(std::lround(cx - g.width * 0.5f));
    const int oy = static_cast<int>(std::lround(cy - g.height * 0.5f));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) Blend(img, ox + x, oy + y, c, g.alpha[y * g.width + x] / 255.0f);
}

/// The printed face of a piece: its character (and, for the red side, a ring), on transparency.
eng::Image PieceFace(JanggiPiece piece, bool red) {
    // A piece is about 40 px across at 720 x 1280; 128 texels keep the character sharp when zoomed.
    constexpr int kSize = 128;
    constexpr float kTexel = kSize / 256.0f;  // the face was designed on 256 texels
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    const eng::Color ink = red ? Palette::kJanggiRed : Palette::kJanggiBlue;
    const float c = kSize * 0.5f;
    if (red) {
        FillShape(img, ink, [&](float x, float y) {
            const float d = SdCircle(x, y, c, c, kSize * 0.40f);
            return std::abs(d) - kSize * 0.022f;
        });
    }
    // A faint lighter offset under the ink reads as a carved stroke.
    const float em = kSize * (red ? 0.50f : 0.58f);
    DrawCharacter(img, JanggiCharacter(piece, red), c + 3 * kTexel, c + 4 * kTexel, em,
                  eng::Color(1, 1, 1, 0.55f));
    DrawCharacter(img, JanggiCharacter(piece, red), c, c, em, ink);
    return img;
}

constexpr int kChipSize = 160, kMarkerSize = 112, kHintRingSize = 128;

eng::Image ChipImage(const eng::Color& fill, const eng::Color& border, float borderPx) {
    constexpr int kSize = kChipSize;
    constexpr float kRadius = 52;
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    FillShape(img, border, [&](float x, float y) { return SdRoundedRect(x, y, kSize, kSize, 2, kRadius); });
    FillShape(img, fill, [&](float x, float y) {
        return SdRoundedRect(x, y, kSize, kSize, 2 + borderPx, kRadius - borderPx);
    });
    return img;
}

eng::Image MarkerImage(int side, bool janggi) {
    constexpr int kSize = kMarkerSize;
    const float c = kSize * 0.5f;
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    // A soft drop shadow so the marker sits on the chip.
    FillShape(img, eng::Color(0, 0, 0, 0.22f),
              [&](float x, float y) { return SdCircle(x, y, c, c + 4, 48) / 3; });
    if (!janggi) {
        const eng::Color body = side == 0 ? Palette::kBlackStone : Palette::kWhiteStone;
        const eng::Color rim = side == 0 ? Palette::kBlackStoneRim : Palette::kWhiteStoneRim;
        FillShape(img, rim, [&](float x, float y) { return SdCircle(x, y, c, c, 46); });
        FillShape(img, body, [&](float x, float y) { return SdCircle(x, y, c, c, 43); });
        const eng::Color shine = side == 0 ? eng::Color(1, 1, 1, 0.22f) : eng::Color(1, 1, 1, 0.7f);
        FillShape(img, shine, [&](float x, float y) { return SdCircle(x, y, c - 13, c - 14, 14) / 6; });
        return img;
    }
    const bool red = side == 1;
    const eng::Color ink = red ? Palette::kJanggiRed : Palette::kJanggiBlue;
    FillShape(img, ink, [&](float x, float y) { return SdOctagon(x, y, c, c, 44); });
    FillShape(img, Palette::kJanggiIvory, [&](float x, float y) { return SdOctagon(x, y, c, c, 39); });
    if (red) FillShape(img, ink, [&](float x, float y) { return std::abs(SdCircle(x, y, c, c, 31)) - 2.2f; });
    DrawCharacter(img, JanggiCharacter(JanggiPiece::General, red), c, c, red ? 40 : 48, ink);
    return img;
}

eng::Image HintRingImage() {
    constexpr int kSize = kHintRingSize;
    const float c = kSize * 0.5f;
    eng::Image img(kSize, kSize, {0, 0, 0, 0});
    FillShape(img, eng::Color(1, 1, 1, 0.35f), [&](float x, float y) { return SdCircle(x, y, c, c, 26); });
    FillShape(img, eng::Color(1, 1, 1, 1),
              [&](float x, float y) { return std::abs(SdCircle(x, y, c, c, 50)) - 5; });
    FillShape(img, eng::Color(1, 1, 1, 1), [&](float x, float y) { return SdCircle(x, y, c, c, 12); });
    return img;
}

}  // namespace

// ---- render assets ----

namespace {
/// A board top's texels across its longer side: the renderer bakes its lighting at about the screen's
/// shorter side and draws it from there, so finer print would only be thrown away.
int BoardTexels() {
    const eng::RenderSystem* rs = eng::RenderSystem::Find();
    const glm::ivec2 screen = rs ? rs->ScreenSize() : glm::ivec2(0);
    const int shorter = std::min(screen.x, screen.y);
    return std::clamp(shorter > 0 ? shorter : 1024, 512, 1024);
}
}  // namespace

void EnsureRenderAssets() {
    eng::RenderSystem* rs = eng::RenderSystem::Find();
    if (!rs || !rs->renderer()) return;
    if (!rs->FindMesh(kGoStoneMesh).IsNull()) return;
    eng::Renderer& r = *rs->renderer();

    // Stones: a Go stone is a flat lens with a rounded rim; Janggi pieces are bevelled octagons.
    // A stone is about 25 pixels across in the match view: 24 sides round its rim to a tenth of a
    // pixel and three steps smooth its bevel, at a third of the triangles of 48 and 6 (software GL
    // sets every triangle up on one thread).
    rs->RegisterMesh(kGoStoneMesh, r.CreateMesh(eng::MakeCylinder({.radius = 0.4f,
                                                                   .height = 0.2f,
                                                                   .bevel = 0.075f,
                                                                   .dome = 0.03f,
                                                                   .segments = 24,
                                                                   .bevelSegments = 3})));
    const JanggiPiece bySize[3] = {JanggiPiece::Guard, JanggiPiece::Chariot, JanggiPiece::General};
    for (JanggiPiece p : bySize)
        rs->RegisterMesh(JanggiBodyMesh(p), r.CreateMesh(eng::MakeCylinder({.radius = JanggiPieceRadius(p),
                                                                            .height = JanggiPieceHeight(p),
                                                                            .bevel = 0.03f,
                                                                            .segments = 8,
                                                                            .bevelSegments = 3})));
    rs->RegisterMesh(kDecalMesh, r.CreateMesh(eng::MakePlane({.size = {1, 1}})));
    rs->RegisterMesh(kGoBoardTopMesh, r.CreateMesh(eng::MakePlane({.size = {kGoBoardSize, kGoBoardSize}})));
    rs->RegisterMesh(kJanggiBoardTopMesh,
                     r.CreateMesh(eng::MakePlane({.size = {kJanggiWidth, kJanggiDepth}})));
    // A flat ring lying on the board, for glows under stones.
    rs->RegisterMesh(kRingMesh, r.CreateMesh(eng::MakeLathe({{0.5f, 0, {0, 1}}, {0.34f, 0, {0, 1}}}, 48)));
    eng::MeshData head;
    head.positions = {{0, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    head.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    head.uvs = {{0.5f, 1}, {1, 0}, {0, 0}};
    head.indices = {0, 1, 2};
    rs->RegisterMesh(kArrowHeadMesh, r.CreateMesh(head));

    const eng::MaterialDesc stone{.specular = 0.32f, .shininess = 96.0f, .rim = 0.45f};
    rs->RegisterMaterial(kStoneMaterial, r.CreateMaterial(stone));
    // The twin a fallen stone fades out with (FallFade).
    eng::MaterialDesc fading = stone;
    fading.blend = eng::BlendMode::Alpha;
    rs->RegisterMaterial(std::string(kStoneMaterial) + FallFade::kFadeSuffix, r.CreateMaterial(fading));

    // Boards: straight-grained wood with the printed grid; the sides in a darker cut of the same wood.
    // A board's top and the Janggi faces are made when a scene first draws them, and let go when no
    // scene does (a Janggi duel holds no Go board).
    // The tops are read near one to one (by the bake), so they need no mipmaps; the grids were drawn
    // for 1024 (Go) and 1100 (Janggi) texels and scale with the texture.
    const eng::TextureDesc clamp{.repeat = false};
    const eng::TextureDesc top{.mipmaps = false, .repeat = false};
    rs->RegisterMaterialOnDemand(kGoBoardMaterial, [top](eng::Renderer& r) {
        const int n = BoardTexels();
        const float px = static_cast<float>(n) / 1024.0f;
        eng::Image go = eng::MakeWoodImage({.width = n, .height = n, .seed = 11});
        Boards::DrawGoGrid(go, {.placement = {.rect = {(1 - kGoGridFraction) / 2, (1 - kGoGridFraction) / 2,
                                                       (1 + kGoGridFraction) / 2, (1 + kGoGridFraction) / 2},
                                              .lineWidth = 2.2f * px},
                                .lines = kGoLines,
                                .starRadius = 6.5f * px});
        return r.CreateMaterial({.texture = r.CreateTexture(go, top), .specular = 0.12f, .shininess = 18.0f});
    });
    rs->RegisterMaterialOnDemand(kJanggiBoardMaterial, [top](eng::Renderer& r) {
        // 10 : 11, as the board's top.
        const int n = BoardTexels();
        eng::Image janggi = eng::MakeWoodImage({.width = n * 10 / 11,
                                                .height = n,
                                                .light = Palette::kJanggiWood,
                                                .grain = Palette::kJanggiGrain,
                                                .streaks = 24,
                                                .seed = 5});
        Boards::DrawJanggiGrid(janggi,
                               {.placement = {.rect = {(1 - kJanggiGridU) / 2, (1 - kJanggiGridV) / 2,
                                                       (1 + kJanggiGridU) / 2, (1 + kJanggiGridV) / 2},
                                              .lineWidth = 2.6f * static_cast<float>(n) / 1100.0f,
                                              .color = Palette::kJanggiLines}});
        return r.CreateMaterial(
            {.texture = r.CreateTexture(janggi, top), .specular = 0.12f, .shininess = 18.0f});
    });
    // The sides are thin strips on screen.
    eng::Image side = eng::MakeWoodImage({.width = 256,
                                          .height = 256,
                                          .light = Palette::kBoardSide,
                                          .grain = Palette::kBoardSideGrain,
                                          .streaks = 16,
                                          .seed = 3});
    rs->RegisterMaterial(kBoardSideMaterial,
                         r.CreateMaterial({.texture = r.CreateTexture(side), .specular = 0.08f}));
    rs->RegisterMaterial(kLineMaterial, r.CreateMaterial({.shading = eng::Shading::Unlit,
                                                          .blend = eng::BlendMode::Alpha,
                                                          .doubleSided = true}));
    rs->RegisterMaterial(kAimMaterial, r.CreateMaterial({.shading = eng::Shading::Unlit,
                                                         .blend = eng::BlendMode::Alpha,
                                                         .doubleSided = true,
                                                         .depthTest = false}));
    rs->RegisterMaterial(kGlowMaterial, r.CreateMaterial({.shading = eng::Shading::Unlit,
                                                          .blend = eng::BlendMode::Additive,
                                                          .doubleSided = true}));

    for (int k = 0; k < kJanggiPieceKinds; ++k)
        for (bool red : {false, true}) {
            const auto piece = static_cast<JanggiPiece>(k);
            rs->RegisterMaterialOnDemand(JanggiFaceMaterial(piece, red), [piece, red,
                                                                          clamp](eng::Renderer& r) {
                const eng::TextureHandle face = r.CreateTexture(PieceFace(piece, red), clamp);
                return r.CreateMaterial({.texture = face, .blend = eng::BlendMode::Alpha, .specular = 0.15f});
            });
        }
}

// ---- UI sprites ----

std::string ChipOffSprite() { return "duel:chip_off"; }
std::string ChipOnSprite(int side, bool janggi) {
    return std::string("duel:chip_on_") + (janggi ? "janggi_" : "go_") + std::to_string(side);
}
std::string MarkerSprite(int side, bool janggi) {
    return std::string("duel:marker_") + (janggi ? "janggi_" : "go_") + std::to_string(side);
}
std::string HintRingSprite() { return "duel:hint_ring"; }

bool UiPixelsShown() {
    const eng::RenderSystem* rs = eng::RenderSystem::Find();
    return rs && rs->renderer();
}

void EnsureUiSprites() {
    eng::UiSystem* ui = eng::UiSystem::Find();
    if (!ui || ui->sprites().Find(ChipOffSprite())) return;
    eng::SpriteLibrary& s = ui->sprites();
    const bool shown = UiPixelsShown();
    auto paint = [shown](int size, auto&& make) {
        return shown ? make() : eng::Image(size, size, {0, 0, 0, 0});
    };
    // Chips are sliced: 60-pixel corners drawn at two pixels per canvas unit.
    const eng::Vec4 border(60, 60, 60, 60);
    s.Add(ChipOffSprite(),
          paint(kChipSize,
                [] {
                    return ChipImage(eng::Color(1.0f, 0.973f, 0.925f, 0.62f),
                                     eng::Color(0.9f, 0.835f, 0.72f, 0.9f), 3);
                }),
          border, 2);
    const eng::Color accent[2][2] = {{Palette::kPrimary, Palette::kPrimary},
                                     {Palette::kJanggiBlue, Palette::kJanggiRed}};
    for (int board = 0; board < 2; ++board)
        for (int side = 0; side < 2; ++side) {
            s.Add(ChipOnSprite(side, board == 1),
                  paint(kChipSize,
                        [&] {
                            return ChipImage(eng::Color(1.0f, 0.973f, 0.925f, 0.98f), accent[board][side], 9);
                        }),
                  border, 2);
            s.Add(MarkerSprite(side, board == 1),
                  paint(kMarkerSize, [&] { return MarkerImage(side, board == 1); }), {}, 2);
        }
    s.Add(HintRingSprite(), paint(kHintRingSize, [] { return HintRingImage(); }), {}, 2);
}

}  // namespace Pvp::Look
