#pragma once

namespace Stage {
/// Registers Stage mode's components by name.
void RegisterStageTypes();
}  // namespace Stage
