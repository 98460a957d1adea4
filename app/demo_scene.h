#pragma once
// The engine's own demo table (no game rules): a lamp-lit wooden board with 12 white and 12 black
// stones under real physics; drag a stone with the left mouse button (or a finger) and release to flick it.

namespace stoneflick {

inline constexpr const char* kDemoScene = "Demo";
/// Registers the "Demo" scene builder and its component type.
void RegisterDemoScene();

}  // namespace stoneflick
