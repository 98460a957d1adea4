#include "engine/platform/sanitizer_support.h"

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

namespace eng {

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

}  // namespace eng

// Read by LeakSanitizer at start-up; unused in other builds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libglapi.so\n"
           "leak:libGLX_mesa.so\nleak:libgbm.so\nleak:libdrm.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}
