#pragma once
// AlLine: the Line match. A long wooden lane with the goal line that slides out to a random distance,
// the distance marks, the dark drop on both sides; the player-count chooser, the move buttons, the
// ranking table and the banner naming whose turn begins.
#include "engine/core/core.h"

void BuildAlLine(eng::Scene& scene);
/// Registers the scene under "AlLine".
void RegisterAlLineScene();
