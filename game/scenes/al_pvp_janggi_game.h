#pragma once
// AlPvp_Janggi_Game: the Janggi-board duel. Both sides' sixteen pieces stand on their starting points:
// side 1 (blue-green, Cho) at the near end, side 2 (red, Han) at the far end.
#include "engine/core/core.h"

void BuildAlPvpJanggiGame(eng::Scene& scene);
/// Registers the scene under "AlPvp_Janggi_Game".
void RegisterAlPvpJanggiGameScene();
