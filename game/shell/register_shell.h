#pragma once
// Registers the app shell's component types (boot, scene loader, lobby) and those of the platform
// service fronts (ads, analytics, store, video) and the pager under their names, for prefab files.
// Safe to call again.
void RegisterShellTypes();
