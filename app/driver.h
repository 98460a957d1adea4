#pragma once
// The game binary's driver: flags, engine set-up, the frame loop, the dump.
#include "app/options.h"

namespace stoneflick {

/// main(): returns the process exit status (2 for bad flags).
int RunMain(int argc, char** argv);
/// Runs with parsed options (tests call this in-process).
int Run(const Options& options);

}  // namespace stoneflick
