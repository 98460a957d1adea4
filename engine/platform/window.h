#pragma once
// The game window and its OpenGL ES 3.0 context, or an offscreen surface when there is no display.
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;  // forwarded to listeners (the input backend); SDL stays out of this header

namespace eng {

/// A size in pixels.
struct Size2i {
    int width = 0;
    int height = 0;
    bool operator==(const Size2i&) const = default;
};

/// How to create the window.
struct WindowDesc {
    std::string title = "Stoneflick";
    int width = 720;    ///< wanted client width in screen points; scaled down to fit the desktop
    int height = 1280;  ///< wanted client height in screen points (portrait by default)
    bool resizable = true;
    bool vsync = true;         ///< swap on vertical blank (ignored by the offscreen driver)
    bool offscreen = false;    ///< use SDL's offscreen video driver (EGL, no display needed)
    bool keepAwake = true;     ///< stop the screen saver / screen dimming while the window lives
    int msaaSamples = 0;       ///< 0 = no multisampling; 2 or 4 cost a lot on software GL
    bool fitToDesktop = true;  ///< shrink (keeping the aspect) when the desktop is smaller than the size
};

/// The text the game prints when it needs a display and there is none.
inline constexpr const char* kNoDisplayMessage =
    "no display found, run with --headless or with SDL_VIDEODRIVER=offscreen";

/// True when a real display can be opened: DISPLAY or WAYLAND_DISPLAY is set and SDL's video
/// subsystem starts on a driver other than offscreen/dummy. Never crashes, never keeps SDL open.
[[nodiscard]] bool DisplayAvailable();

/// True when the environment asks for SDL's offscreen driver (SDL_VIDEODRIVER=offscreen).
[[nodiscard]] bool OffscreenRequested();

/// Scales `wanted` down (keeping its aspect) so that it fits into `desktop` with a small margin;
/// a size that fits already is returned unchanged. Sizes are in screen points.
[[nodiscard]] Size2i FitToDesktop(Size2i wanted, Size2i desktop);

class Window;

/// Window creation result: a window, or an empty pointer and the reason.
struct WindowResult {
    std::unique_ptr<Window> window;
    std::string error;
};

/// An SDL window with a current GL ES 3.0 context. Main thread only.
class Window {
  public:
    using EventListener = std::function<void(const SDL_Event&)>;

    /// Opens the window and makes its GL context current. Failures are logged and returned.
    [[nodiscard]] static WindowResult Create(const WindowDesc& desc = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the platform event queue: quit and close requests, resizes; every event also goes to the
    /// listeners. Returns false once a quit was requested.
    bool PollEvents();
    /// Presents the back buffer.
    void SwapBuffers();

    [[nodiscard]] bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    /// Size of the GL default framebuffer in pixels (differs from WindowSize on high-DPI screens).
    [[nodiscard]] Size2i DrawableSize() const;
    /// Size of the window in screen points.
    [[nodiscard]] Size2i WindowSize() const;
    [[nodiscard]] bool IsOffscreen() const { return offscreen_; }
    /// Name of the SDL video driver in use ("x11", "wayland", "offscreen").
    [[nodiscard]] std::string VideoDriver() const;

    void SetVsync(bool on);
    void SetKeepAwake(bool on);
    void SetTitle(const std::string& title);

    /// Adds a listener that sees every platform event; returns an id for RemoveEventListener.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

  private:
    Window() = default;
    struct Listener {
        int id;
        EventListener fn;
    };
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    bool offscreen_ = false;
    bool quit_ = false;
    int nextListenerId_ = 1;
    std::vector<Listener> listeners_;
};

}  // namespace eng
