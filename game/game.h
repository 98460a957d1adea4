#pragma once
// The game's entry points for the binary and the tests: every component type registered for prefab
// files, and every scene builder registered by name.

namespace game {

/// Registers all game component types (idempotent).
void RegisterGameTypes();
/// Registers every scene builder of the game with the scene manager of the current engine.
void RegisterGameScenes();

}  // namespace game
