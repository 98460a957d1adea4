#pragma once
// AlPvP_Baduk_Setting: the stone placement screen before a Go-board duel. The count chooser over the
// dimmed board, then the board with its placement halves, the touch hints, the remaining counts and,
// once every stone is placed, the start button.
#include "engine/core/core.h"

void BuildAlPvPBadukSetting(eng::Scene& scene);
/// Registers the scene under "AlPvP_Baduk_Setting".
void RegisterAlPvPBadukSettingScene();
