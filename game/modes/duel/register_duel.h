#pragma once
// Registers the duel's component types under their names, for prefab files. Safe to call again.
namespace Pvp {
void RegisterDuelTypes();
}  // namespace Pvp
