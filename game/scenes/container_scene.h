#pragma once
// The persistent service scene "Container": every application-wide service, each on its own object.
#include "engine/core/core.h"

/// Builds the services into the scene being loaded.
void BuildContainerScene(eng::Scene& scene);
/// Registers "Container".
void RegisterContainerScene();
