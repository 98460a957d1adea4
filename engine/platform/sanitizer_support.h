#pragma once
// Leak checking beside a software GL driver. Mesa keeps a few allocations for the life of the process
// and its driver is unloaded when SDL closes video, which leaves LeakSanitizer with stacks it cannot
// name. PinLoadedLibraries keeps every loaded library mapped, so stacks resolve, and the default
// suppressions (sanitizer_support.cpp) skip leaks that come from the GL stack only; leaks in our own
// code still fail the run. The window calls it before closing video in sanitizer builds.

namespace eng {

/// Keeps every shared library loaded now mapped until the process ends.
void PinLoadedLibraries();

}  // namespace eng
