#pragma once
// Setting up the popup service: component types for prefab files, the game's button table, and the
// service's objects as the persistent service scene holds them.
#include <string>

#include "engine/core/core.h"
#include "game/ui/popup_types.h"

namespace Container::Popup {

/// Registers the popup components under their names. Safe to call again.
void RegisterPopupTypes();

/// Label key and colour of every button kind but None: the primary colour for the actions that go on
/// (Yes, Confirm, RePlay, Start, Next, Reward), the secondary one for the ways back (No, Close,
/// GoHome), the danger colour for FinishGame.
PopupInfoDictionary DefaultButtonTable();

struct PopupServiceDesc {
    /// Draw order of the service's canvas: above every screen.
    int sortOrder = 1000;
    /// The opening sound, through the sound service; empty for none. (Every click's tick is the sound
    /// service's, for all buttons alike.)
    std::string openSound = "Sounds/popup_open";
    /// The panel's entrance: the Scale entrance grows from this uniform scale, and every entrance
    /// lasts this long (seconds, unscaled time, OutBack).
    float startScale = 0.6f;
    float motionSeconds = 0.3f;
    /// Seconds the backdrop takes to fade in.
    float dimFadeSeconds = 0.15f;
};

/// Builds the service into the scene being built (or under `parent`); returns the root:
///   "PopupManager"       Canvas + PopupManager
///     "Dim"              the backdrop, #000000 at 55 %, fades in (hidden)
///     "Popup"            the rounded panel: Popup + PopupAnimator (hidden)
///       "Title", "Divider", "Content"
///       "Buttons"        the button row (PopupButtonRow)
///       "btn_Close"      round, top right, shown for a closable popup (a PopupButton of kind Close)
///     "PopupButton"      the button template, outside the row (hidden)
/// Sounds are loaded through the engine's audio when it is installed.
eng::GameObject* BuildPopupService(const PopupServiceDesc& desc = {}, eng::Transform* parent = nullptr);

}  // namespace Container::Popup
