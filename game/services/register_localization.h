#pragma once
// Registers the localization component types under their names, for prefab files. Safe to call again.
void RegisterLocalizationTypes();
