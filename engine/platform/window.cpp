// SDL2 backend of Window: the GL ES 3.0 context through EGL, on a display or on the offscreen driver;
// its events go to the SDL input backend.
#include "engine/platform/window.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform_log.h"
#include "engine/platform/sanitizer_support.h"

namespace eng {
namespace {

using platform_detail::Level;
using platform_detail::Log;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
}

// Whether the back buffer still holds the frame after a swap. SDL's offscreen surface is a single
// buffer that a swap leaves as it is; a window's is kept when EGL is asked to and agrees (a
// multisampled one is resolved anew each frame).
bool KeepPictureAcrossSwaps(bool offscreen, int msaaSamples) {
    if (msaaSamples > 0) return false;
    if (offscreen) return true;
    EGLDisplay d = eglGetCurrentDisplay();
    EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
    if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE) return false;
    if (eglSurfaceAttrib(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) != EGL_TRUE) return false;
    EGLint behaviour = 0;
    return eglQuerySurface(d, s, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
           behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace

/// Keeps an offscreen run at most one frame ahead of the GL driver. The offscreen driver's swap waits for
/// nothing, so the main thread would queue frames without bound (memory grows and game time falls behind
/// the wall clock); after each swap it waits for the fence of the frame before. The entry points come
/// from the context itself, so the platform library needs no GL library of its own.
class SwapThrottle {
  public:
    void Connect() {
        using Fence = void* (*)(unsigned, unsigned);
        using Wait = unsigned (*)(void*, unsigned, uint64_t);
        using Delete = void (*)(void*);
        fence_ = reinterpret_cast<Fence>(SDL_GL_GetProcAddress("glFenceSync"));
        wait_ = reinterpret_cast<Wait>(SDL_GL_GetProcAddress("glClientWaitSync"));
        delete_ = reinterpret_cast<Delete>(SDL_GL_GetProcAddress("glDeleteSync"));
        if (!fence_ || !wait_ || !delete_) fence_ = nullptr;
    }
    void AfterSwap() {
        if (!fence_) return;
        if (previous_) {
            constexpr unsigned kFlush = 0x00000001;    // GL_SYNC_FLUSH_COMMANDS_BIT
            constexpr uint64_t kTimeout = 1000000000;  // 1 s: a stuck driver must not hang the run
            wait_(previous_, kFlush, kTimeout);
            delete_(previous_);
        }
        constexpr unsigned kGpuCommandsComplete = 0x9117;  // GL_SYNC_GPU_COMMANDS_COMPLETE
        previous_ = fence_(kGpuCommandsComplete, 0);
    }
    void Release() {
        if (previous_ && delete_) delete_(previous_);
        previous_ = nullptr;
    }

  private:
    void* (*fence_)(unsigned, unsigned) = nullptr;
    unsigned (*wait_)(void*, unsigned, uint64_t) = nullptr;
    void (*delete_)(void*) = nullptr;
    void* previous_ = nullptr;
};

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlInput* input = nullptr;
    bool focused = true;
    SwapThrottle throttle;  ///< offscreen only
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

bool OffscreenRequested() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v != nullptr && std::strcmp(v, "offscreen") == 0;
}

bool DisplayAvailable() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
                      std::strcmp(driver, "dummy") != 0 && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

Size2i FitToDesktop(Size2i wanted, Size2i desktop) {
    if (wanted.width <= 0 || wanted.height <= 0 || desktop.width <= 0 || desktop.height <= 0) return wanted;
    // Leave room for the title bar and panels.
    const double availW = desktop.width * 0.95;
    const double availH = desktop.height * 0.90;
    const double scale = std::min({1.0, availW / wanted.width, availH / wanted.height});
    if (scale >= 1.0) return wanted;
    return {std::max(1, static_cast<int>(std::lround(wanted.width * scale))),
            std::max(1, static_cast<int>(std::lround(wanted.height * scale)))};
}

WindowResult Window::Create(const WindowDesc& desc) {
    WindowResult result;
    const bool offscreen = desc.offscreen || OffscreenRequested();
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // EGL on X11 too, so that the ES context comes from the same stack everywhere.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const int initRc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (desc.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initRc != 0) {
        result.error = std::string("video init failed: ") + SDL_GetError();
        Log(Level::Error, "window.video_init", result.error);
        return result;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, desc.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, desc.msaaSamples));

    Size2i size{desc.width, desc.height};
    if (desc.fitToDesktop && !offscreen) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitToDesktop(size, {usable.w, usable.h});
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.width, size.height, flags);
    if (w == nullptr) {
        result.error = std::string("window creation failed: ") + SDL_GetError();
        Log(Level::Error, "window.create", result.error);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (ctx == nullptr) {
        result.error = std::string("GL ES 3.0 context creation failed: ") + SDL_GetError();
        Log(Level::Error, "window.gl_context", result.error);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_GL_MakeCurrent(w, ctx);

    std::unique_ptr<Window> win(new Window());
    win->impl_->window = w;
    win->impl_->context = ctx;
    win->offscreen_ = offscreen;
    win->keepsPicture_ = KeepPictureAcrossSwaps(offscreen, desc.msaaSamples);
    if (offscreen) win->impl_->throttle.Connect();
    win->SetVsync(desc.vsync);
    win->SetKeepAwake(desc.keepAwake);
#if defined(__SANITIZE_ADDRESS__)
    PinLoadedLibraries();  // the GL driver is loaded now; keep it mapped so leak reports can name it
#endif
    result.window = std::move(win);
    return result;
}

Window::~Window() {
    impl_->throttle.Release();
    if (impl_->context != nullptr) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    impl_->focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    impl_->focused = true;
                    break;
                default:
                    break;
            }
        }
        if (impl_->input != nullptr) impl_->input->HandleEvent(e);
    }
    if (impl_->input != nullptr) {
        const Size2i ws = WindowSize(), ds = DrawableSize();
        impl_->input->SetWindowSize(ws.width, ws.height, ds.width, ds.height);
    }
    return !quit_;
}

bool Window::HasFocus() const { return impl_->focused; }

void Window::ConnectInput(InputSystem* input) {
    impl_->input = input != nullptr ? dynamic_cast<SdlInput*>(input->device()) : nullptr;
    if (impl_->input != nullptr) {
        const Size2i ws = WindowSize(), ds = DrawableSize();
        impl_->input->SetWindowSize(ws.width, ws.height, ds.width, ds.height);
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
    impl_->throttle.AfterSwap();
}

Size2i Window::DrawableSize() const {
    Size2i s;
    SDL_GL_GetDrawableSize(impl_->window, &s.width, &s.height);
    return s;
}

Size2i Window::WindowSize() const {
    Size2i s;
    SDL_GetWindowSize(impl_->window, &s.width, &s.height);
    return s;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d != nullptr ? d : "";
}

void Window::SetVsync(bool on) {
    // Adaptive first, then plain vsync; neither is fatal (the offscreen driver has no vertical blank).
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetKeepAwake(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

}  // namespace eng
