#pragma once
// The boot scene "Intro": the title screen that boot runs behind, and the no-network message.
#include "engine/core/core.h"

void BuildIntroScene(eng::Scene& scene);
/// Registers "Intro".
void RegisterIntroScene();
