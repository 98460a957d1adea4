#pragma once
// The rendered benchmarks' GL: a 720x1280 offscreen window (a phone's portrait screen) and its renderer.
#include <cstdio>
#include <memory>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace bench {

struct OffscreenGl {
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Renderer> renderer;  ///< destroyed before the window that holds its context
};

/// Both, or the renderer left null after a line on stderr that names `who` and says why.
inline OffscreenGl OpenOffscreenGl(const char* who) {
    OffscreenGl gl;
    auto w = eng::Window::Create({.width = 720,
                                  .height = 1280,
                                  .resizable = false,
                                  .vsync = false,
                                  .offscreen = true,
                                  .fitToDesktop = false});
    if (!w.window) {
        std::fprintf(stderr, "%s: no GL context: %s\n", who, w.error.c_str());
        return gl;
    }
    auto r = eng::Renderer::Create();
    if (!r.renderer) {
        std::fprintf(stderr, "%s: no renderer: %s\n", who, r.error.c_str());
        return gl;
    }
    gl.window = std::move(w.window);
    gl.renderer = std::move(r.renderer);
    gl.renderer->SetWindowKeepsPicture(gl.window->KeepsPicture());
    return gl;
}

}  // namespace bench
