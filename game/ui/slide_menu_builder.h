#pragma once
// The game's banner for a screen (Stage, Line): a rounded card at the top of the screen that slides in
// from above over 0.25 s (InOutSine), holds, and slides back out; Hide switches it off.
//
//   auto* banner = Common::BuildSlideMenu(canvas);   // canvas: the screen's canvas object
//   banner->Show("Chance 1");
//
// The clip ends with the event "OnSlideMenuEnd" on the banner's root object, for a screen that waits
// for the banner to go (register a method under that name with eng::AnimationEvents).
#include "engine/core/core.h"
#include "game/ui/slide_menu.h"

namespace Common {

struct SlideMenuDesc {
    /// Card size at the 720 x 1280 reference (canvas units).
    eng::Vec2 size{640, 128};
    /// Gap between the top of the screen and the shown card.
    float topInset = 96;
    /// Seconds to slide in and to slide out.
    float slideSeconds = 0.25f;
    /// Seconds the card stays in view between the slides.
    float holdSeconds = 1.5f;
    /// The card slides in and stays until the banner is hidden (holdSeconds unused; no end event).
    bool stays = false;
};

/// The clip the banner's root plays when it becomes active: anchored y from above the screen to the
/// shown place, hold, and back. Its length is 2 x slideSeconds + holdSeconds (slideSeconds when it
/// stays).
eng::AnimationClip SlideMenuClip(const SlideMenuDesc& desc);

/// Builds "SlideMenu" (UISlideMenu) under `parent`, with its hidden "Root" (card, accent, title and
/// the animation controller). Returns the banner.
UISlideMenu* BuildSlideMenu(eng::GameObject* parent, const SlideMenuDesc& desc = {});

}  // namespace Common
