#pragma once
// Development keys of the service scene: F7 plays a rewarded test video (the result goes to the log),
// F8 asks the scene loader for the lobby again. A phone has no such keys.
#include "engine/core/core.h"

namespace Container::Shell {

class ShellDebugKeys : public eng::ComponentT<ShellDebugKeys> {
    SF_COMPONENT(ShellDebugKeys)
  public:
    void Update() override;
};

}  // namespace Container::Shell
