#pragma once
// Registers the camera component types under their names, for prefab files. Safe to call again.

namespace Common {
void RegisterCameraTypes();
}  // namespace Common
