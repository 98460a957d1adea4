#pragma once
// The game's entry points for the binary and the tests: every component type registered for prefab
// files, and every scene builder registered by name.

namespace game {

/// Registers all game component types (idempotent).
void RegisterGameTypes();
/// Registers every scene builder of the game with the scene manager of the current engine.
void RegisterGameScenes();
/// Every process-wide value of the game (the lobby's choices, stored positions, the last duel's result,
/// computer-against-computer runs, the app's quit and platform hooks, the fallen-stone listeners) back to
/// what a fresh process has: for tests, benchmarks and long runs that start game after game in one process.
void ResetProcessState();

}  // namespace game
