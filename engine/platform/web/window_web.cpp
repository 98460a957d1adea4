// Browser backend of Window: the page's canvas (#canvas) with a WebGL2 context through emscripten's
// html5 API. The canvas fills the page (the page's CSS); its drawing buffer follows the CSS size times
// devicePixelRatio, so resizes, rotation and zoom keep it sharp. Touch, mouse, wheel and key events go
// to the connected BrowserInput; the browser's back button (a history entry the page keeps pushing) is
// the back key; a hidden tab or a blurred page is focus loss. Keep-awake uses the Wake Lock API where
// the browser has it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/input/browser_input.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_log.h"
#include "engine/platform/window.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

namespace {
constexpr const char* kCanvas = "#canvas";

// The window's state, reached by the page's event callbacks.
struct Canvas {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    BrowserInput* input = nullptr;
    bool hidden = false;
    bool blurred = false;
    bool keepAwake = false;
    double cssW = 0, cssH = 0;
    int pixelW = 0, pixelH = 0;
    bool back = false;  // the back button was pressed since the last poll

    void FocusLost() {
        if (input != nullptr) input->FocusLost();
    }
};

Canvas* gWindow = nullptr;  // the page has one canvas; the back-button hook finds it here
}  // namespace

struct Window::Impl : Canvas {};

}  // namespace eng

extern "C" {
// Called by the page's popstate listener (installed below).
EMSCRIPTEN_KEEPALIVE void sf_window_back() {
    if (eng::gWindow != nullptr) eng::gWindow->back = true;
}
}

namespace eng {
namespace {

// Keeps one history entry of our own on top, so the back button stays on the page and reaches the game.
// clang-format off
EM_JS(void, sf_install_back_button, (), {
    if (window.sfBackInstalled) return;
    window.sfBackInstalled = true;
    history.pushState({stoneflick : true}, '');
    window.addEventListener('popstate', function() {
        history.pushState({stoneflick : true}, '');
        Module['_sf_window_back']();
    });
});
// clang-format on

// clang-format off
EM_JS(void, sf_wake_lock, (int on), {
    if (!('wakeLock' in navigator)) return;
    window.sfWakeWanted = !!on;
    const take = function() {
        if (!window.sfWakeWanted || document.visibilityState !== 'visible' || window.sfWakeLock) return;
        navigator.wakeLock.request('screen').then(function(lock) {
            window.sfWakeLock = lock;
            lock.addEventListener('release', function() { window.sfWakeLock = null; });
            })
            .catch(function(){});
    };
    if (!window.sfWakeListener) {
        // The browser drops the lock whenever the page is hidden: take it again on return.
        window.sfWakeListener = true;
        document.addEventListener('visibilitychange', take);
    }
    if (on) {
        take();
    } else if (window.sfWakeLock) {
        window.sfWakeLock.release();
        window.sfWakeLock = null;
    }
});
// clang-format on

TouchPhase PhaseOf(int eventType) {
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            return TouchPhase::Began;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            return TouchPhase::Moved;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            return TouchPhase::Ended;
        default:
            return TouchPhase::Canceled;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* ud) {
    auto* w = static_cast<Canvas*>(ud);
    if (w->input == nullptr) return EM_TRUE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        w->input->Touch(t.identifier, PhaseOf(type), static_cast<double>(t.targetX),
                        static_cast<double>(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse clicks from these touches
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* ud) {
    auto* w = static_cast<Canvas*>(ud);
    if (w->input == nullptr) return EM_FALSE;
    const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        w->input->MouseMove(x, y);
    } else {
        w->input->MouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
    }
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* ud) {
    auto* w = static_cast<Canvas*>(ud);
    if (w->input == nullptr) return EM_FALSE;
    w->input->MouseMove(static_cast<double>(e->mouse.targetX), static_cast<double>(e->mouse.targetY));
    w->input->Wheel(e->deltaY, static_cast<int>(e->deltaMode));
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* ud) {
    auto* w = static_cast<Canvas*>(ud);
    if (w->input == nullptr) return EM_FALSE;
    return w->input->KeyEvent(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* ud) {
    auto* w = static_cast<Canvas*>(ud);
    w->hidden = e->hidden;
    if (w->hidden) w->FocusLost();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* ud) {
    auto* w = static_cast<Canvas*>(ud);
    w->blurred = type == EMSCRIPTEN_EVENT_BLUR;
    if (w->blurred) w->FocusLost();
    return EM_FALSE;
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

bool OffscreenRequested() { return false; }

// The page is the display: it shows a message itself when WebGL2 is missing.
bool DisplayAvailable() { return true; }

Size2i FitToDesktop(Size2i wanted, Size2i) { return wanted; }

WindowResult Window::Create(const WindowDesc& desc) {
    WindowResult result;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = desc.msaaSamples > 0 ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // Screenshots read the frame back after drawing it.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
    if (ctx <= 0) {
        result.error = "this browser has no WebGL2";
        Log(Level::Error, "window.gl_context", result.error);
        return result;
    }
    emscripten_webgl_make_context_current(ctx);

    std::unique_ptr<Window> win(new Window());
    win->keepsPicture_ = true;  // preserveDrawingBuffer
    Canvas* w = win->impl_.get();
    w->context = ctx;
    gWindow = w;
    emscripten_set_touchstart_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, w, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, w, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, w, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, w, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(w, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, OnFocus);
    EmscriptenVisibilityChangeEvent vis{};
    if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS) w->hidden = vis.hidden;
    sf_install_back_button();
    win->SetKeepAwake(desc.keepAwake);
    win->PollEvents();
    Log(Level::Info, "window.canvas",
        "WebGL2 canvas " + std::to_string(w->pixelW) + "x" + std::to_string(w->pixelH) + " pixels");
    result.window = std::move(win);
    return result;
}

Window::~Window() {
    emscripten_html5_remove_all_event_listeners();
    sf_wake_lock(0);
    if (impl_->context > 0) emscripten_webgl_destroy_context(impl_->context);
    if (gWindow == impl_.get()) gWindow = nullptr;
}

bool Window::PollEvents() {
    Canvas& w = *impl_;
    // The CSS size follows the page (resize, rotation); the buffer follows it times the pixel ratio.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
    const int pw = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (pw != w.pixelW || ph != w.pixelH) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        w.pixelW = pw;
        w.pixelH = ph;
    }
    w.cssW = std::max(1.0, cssW);
    w.cssH = std::max(1.0, cssH);
    if (w.input != nullptr) {
        w.input->SetCanvasSize(w.cssW, w.cssH, w.pixelW, w.pixelH);
        if (w.back) w.input->Back();
    }
    w.back = false;
    return !quit_;
}

bool Window::HasFocus() const { return !impl_->hidden && !impl_->blurred; }

void Window::ConnectInput(InputSystem* input) {
    impl_->input = input != nullptr ? dynamic_cast<BrowserInput*>(input->device()) : nullptr;
    if (impl_->input != nullptr)
        impl_->input->SetCanvasSize(impl_->cssW, impl_->cssH, impl_->pixelW, impl_->pixelH);
}

// The browser shows the frame when the animation-frame callback returns.
void Window::SwapBuffers() {}

Size2i Window::DrawableSize() const { return {impl_->pixelW, impl_->pixelH}; }

Size2i Window::WindowSize() const {
    return {static_cast<int>(std::lround(impl_->cssW)), static_cast<int>(std::lround(impl_->cssH))};
}

std::string Window::VideoDriver() const { return "webgl2"; }

// The animation frame is the browser's vertical blank: nothing to choose.
void Window::SetVsync(bool) {}

void Window::SetKeepAwake(bool on) {
    impl_->keepAwake = on;
    sf_wake_lock(on ? 1 : 0);
}

void Window::SetTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

}  // namespace eng
