#pragma once
// Development keys of the service scene: F7 plays a rewarded test video (the result goes to the log),
// F8 leaves for the lobby at once, without asking. A phone has no such keys, and a player's desktop
// build ignores them: they work in development builds (STONEFLICK_DEV_BUILD) or with --dev only.
#include "engine/core/core.h"

namespace Container::Shell {

class ShellDebugKeys : public eng::ComponentT<ShellDebugKeys> {
    SF_COMPONENT(ShellDebugKeys)
  public:
    void Update() override;
};

/// Whether the development keys work: the build's default until set (the driver's --dev sets it).
bool DevelopmentKeys();
void SetDevelopmentKeys(bool on);
/// Back to the build's default (test fixtures).
void ResetDevelopmentKeys();

}  // namespace Container::Shell
