#pragma once
#include "engine/core/core.h"

/// The stage scene "AlStage": one level of Stage mode (the stored stage number decides which).
void BuildAlStage(eng::Scene& scene);
void RegisterAlStageScene();
