// Leak checking beside a software GL driver. Mesa keeps a few allocations for the life of the process
// and its driver is unloaded when SDL closes video, which leaves LeakSanitizer with stacks it cannot
// name. PinLoadedLibraries keeps every loaded library mapped, so stacks resolve, and the suppressions
// below then skip leaks that come from the GL stack only; leaks in our own code still fail the run.
#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

namespace sftest {

void PinLoadedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> seen;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") == std::string::npos || !seen.insert(path).second) continue;
        // NOLOAD: only libraries already loaded; NODELETE: never unmap them.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace sftest

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libglapi.so\n"
           "leak:libGLX_mesa.so\nleak:libgbm.so\nleak:libdrm.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}
