#pragma once
// Registers the Line mode's component types under their names, for prefab files. Safe to call again.
namespace Line {
void RegisterLineTypes();
}  // namespace Line
