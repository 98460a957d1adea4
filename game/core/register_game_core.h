#pragma once
// Registers the play core's component types under their names, for prefab files. Safe to call again.
void RegisterGameCoreTypes();
