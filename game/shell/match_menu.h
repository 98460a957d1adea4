#pragma once
// What every mode's match menu and result popup share: changing scenes through the persistent loader,
// and the buttons that mean the same in every mode (play again, home, quit).
#include "game/shell/scene_type.h"
#include "game/ui/popup_types.h"

namespace Container::Shell {

/// Opens `scene` through the scene loader; without one (a mode started on its own), `who` logs why
/// nothing happens.
void OpenScene(SceneManageMent::SceneType scene, const char* who);

/// RePlay opens `again`, GoHome the lobby, FinishGame quits the game. False for any other button: the
/// mode's own.
bool OnMatchMenuButton(Popup::PopupButtonType type, SceneManageMent::SceneType again, const char* who);

}  // namespace Container::Shell
