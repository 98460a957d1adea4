#pragma once
// AlPvp_Baduk_Game: the Go-board duel. Side 1's black stones stand where the placement screen put them;
// side 2's white stones where the second person put them, or at random on the computer's half.
#include "engine/core/core.h"

void BuildAlPvpBadukGame(eng::Scene& scene);
/// Registers the scene under "AlPvp_Baduk_Game".
void RegisterAlPvpBadukGameScene();
