#pragma once
// The game's colours, one name per role, so that every screen, sprite and material speaks one palette.
// The look guide's colours come first; the shades around them (grain, rims, glass on the dark table)
// follow. Write a colour here once and use it by name: no colour literals in the game's code.
#include <cstdint>

#include "engine/core/math.h"

namespace Palette {

/// 0xRRGGBB with an alpha (0..1).
constexpr eng::Color Rgb(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}
/// 0xRRGGBBAA, as "#RRGGBBAA" is written.
constexpr eng::Color Rgba(uint32_t rgba) { return Rgb(rgba >> 8, static_cast<float>(rgba & 0xff) / 255.0f); }

// ---- the table and the boards ----
inline constexpr eng::Color kTableTop = Rgb(0x2B2A33);     ///< the surround's gradient, top
inline constexpr eng::Color kTableBottom = Rgb(0x1F1E25);  ///< and bottom; also dark frames
inline constexpr eng::Color kFloor = Rgb(0x17161C);        ///< the dark below a board
inline constexpr eng::Color kGoWood = Rgb(0xD9B77E);
inline constexpr eng::Color kGoGrain = Rgb(0xC49A5A);
inline constexpr eng::Color kGoLines = Rgb(0x3A2A18);
inline constexpr eng::Color kJanggiWood = Rgb(0xE2C28C);
inline constexpr eng::Color kJanggiGrain = Rgb(0xCDA66C);
inline constexpr eng::Color kJanggiLines = Rgb(0x5A3A1E);
inline constexpr eng::Color kBoardSide = Rgb(0xB98F55);  ///< the boards' edges, a darker cut
inline constexpr eng::Color kBoardSideGrain = Rgb(0x9C7440);
inline constexpr eng::Color kRimWood = Rgb(0x8E6236);  ///< the stage maps' raised rims and posts
inline constexpr eng::Color kRimGrain = Rgb(0x6E4722);
// The lobby's small previews: the same woods drawn with a coarser, slightly warmer grain.
inline constexpr eng::Color kPreviewGoGrain = Rgb(0xBF9556);
inline constexpr eng::Color kPreviewJanggiGrain = Rgb(0xCFA872);
inline constexpr eng::Color kPreviewLineGrain = Rgb(0xA97E45);
inline constexpr eng::Color kPreviewRim = Rgb(0x7A5230);
inline constexpr eng::Color kPreviewCream = Rgb(0xF2E6CC);

// ---- stones and pieces ----
inline constexpr eng::Color kBlackStone = Rgb(0x26262B);
inline constexpr eng::Color kWhiteStone = Rgb(0xF2F0EA);
inline constexpr eng::Color kBlackStoneRim = Rgb(0x111114);
inline constexpr eng::Color kWhiteStoneRim = Rgb(0xBDB6A8);
/// The white side's numerals on a cream chip (white itself would not read there).
inline constexpr eng::Color kWhiteSideInk = Rgb(0x6E665A);
inline constexpr eng::Color kJanggiRed = Rgb(0xC8372D);    ///< Han, ringed
inline constexpr eng::Color kJanggiBlue = Rgb(0x1F6F8B);   ///< Cho, plain
inline constexpr eng::Color kJanggiIvory = Rgb(0xEADBB8);  ///< the pieces' wood

// ---- the Line lane ----
// The players' stones: six hues far apart in hue and lightness (each stone carries its number too).
inline constexpr eng::Color kLinePlayer1 = Rgb(0xD8453A);  ///< red
inline constexpr eng::Color kLinePlayer2 = Rgb(0x2F74C0);  ///< blue
inline constexpr eng::Color kLinePlayer3 = Rgb(0x3C9A52);  ///< green
inline constexpr eng::Color kLinePlayer4 = Rgb(0xE9B62F);  ///< yellow: its number is printed dark
inline constexpr eng::Color kLinePlayer5 = Rgb(0x8E5BC2);  ///< purple
inline constexpr eng::Color kLinePlayer6 = Rgb(0x1E9AA0);  ///< teal
inline constexpr eng::Color kLaneWood = Rgb(0xE4C48F);     ///< polished maple
inline constexpr eng::Color kLaneGrain = Rgb(0xCFA569);
inline constexpr eng::Color kLaneSeam = Rgb(0x8C6236);      ///< between the boards
inline constexpr eng::Color kLaneEdge = Rgb(0x7A4E26);      ///< the dark band along each edge
inline constexpr eng::Color kLaneEdgeLine = Rgb(0xF6E7C8);  ///< and the light line inside it
inline constexpr eng::Color kLaneGuide = Rgb(0x9A6B3A);     ///< centre guide and metre ticks
inline constexpr eng::Color kLanePaint = Rgb(0x5A3A1E);     ///< distance marks painted on the lane
inline constexpr eng::Color kLaneSide = Rgb(0xA9773F);      ///< the lane's sides
inline constexpr eng::Color kLaneSideGrain = Rgb(0x8A5C2C);
inline constexpr eng::Color kLaneDrop = Rgb(0x121116);    ///< the catcher far below, in shadow
inline constexpr eng::Color kGoalRed = Rgb(0xE8452F);     ///< the goal line
inline constexpr eng::Color kGoalEdge = Rgb(0xFFF8E6);    ///< its white edges
inline constexpr eng::Color kGoalGlow = Rgb(0xFF8C4D);    ///< the soft band around it
inline constexpr eng::Color kPostCap = Rgb(0xFFF3DC);     ///< the balls on the goal posts
inline constexpr eng::Color kFallenChip = Rgb(0xF2C4BB);  ///< behind a fallen stone's mark

// ---- flick feedback ----
inline constexpr eng::Color kPickGlow = Rgb(0xF2B84B);  ///< the glow under a held stone
inline constexpr eng::Color kAimWeak = Rgb(0xF2D16B);   ///< the arrow at no force; orange, then red
inline constexpr eng::Color kHintRing = Rgb(0xFFD27A);  ///< where to tap

// ---- UI ----
inline constexpr eng::Color kPanel = Rgb(0xFFF8EC);
inline constexpr eng::Color kPanelBorder = Rgb(0xE6D5B8);  ///< also sand text on the dark table
inline constexpr eng::Color kTrack = Rgb(0xEFE3CF);        ///< progress tracks on a panel
inline constexpr eng::Color kText = Rgb(0x3A2E25);
inline constexpr eng::Color kMutedText = Rgb(0x7A6A5C);
inline constexpr eng::Color kPrimary = Rgb(0xE2703A);
inline constexpr eng::Color kPrimaryPressed = Rgb(0xC95E2C);
inline constexpr eng::Color kSecondary = Rgb(0x4A6B8A);
inline constexpr eng::Color kSecondaryPressed = Rgb(0x3C5872);
inline constexpr eng::Color kDanger = Rgb(0xB5473A);
inline constexpr eng::Color kWhite = Rgb(0xFFFFFF);            ///< text on buttons and dark chips
inline constexpr eng::Color kBackdrop = Rgb(0x000000, 0.55f);  ///< behind a popup
inline constexpr eng::Color kToggleOffOnTable = Rgb(0x3A3944);
inline constexpr eng::Color kChipOnTable = Rgba(0x2B2A33D0);
// Glass on the dark table: white at low alpha.
inline constexpr eng::Color kGlassFaint = Rgba(0xFFFFFF14);
inline constexpr eng::Color kGlass = Rgba(0xFFFFFF2E);
inline constexpr eng::Color kGlassDot = Rgba(0xFFFFFF40);
inline constexpr eng::Color kGlassPressed = Rgba(0xFFFFFF55);
inline constexpr eng::Color kGlassRing = Rgba(0xFFFFFF90);
inline constexpr eng::Color kGlassShine = Rgba(0xFFFFFFC0);
inline constexpr eng::Color kGlassDarkShine = Rgba(0xFFFFFF30);
inline constexpr eng::Color kPanelGlass = Rgba(0xFFF8ECC0);
// Shadows: black at low alpha, from a label's to a card's.
inline constexpr eng::Color kShadowLabel = Rgba(0x00000033);
inline constexpr eng::Color kShadowSoft = Rgba(0x00000030);
inline constexpr eng::Color kShadowStone = Rgba(0x00000045);
inline constexpr eng::Color kShadowCard = Rgba(0x00000050);
inline constexpr eng::Color kGridOnWood = Rgba(0x5A3A1E80);

// ---- development views (colours no screen of the game uses, so they never pass for the game's own) ----
inline constexpr eng::Color kDebugFlick = Rgb(0x4FD1E8);  ///< the flick's ray
inline constexpr eng::Color kDebugAim = Rgb(0xE84FD1);    ///< the computer's aim

}  // namespace Palette
