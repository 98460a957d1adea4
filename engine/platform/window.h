#pragma once
// The game window and its OpenGL ES 3.0 context: an SDL window (or SDL's offscreen surface when there is
// no display) on the desktop, the page's canvas with a WebGL2 context in the browser. No backend type
// shows here; the window feeds the input module's device backend itself.
#include <memory>
#include <string>

namespace eng {

class InputSystem;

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

/// A window with a current GL ES 3.0 (WebGL2) context. Main thread only.
class Window {
  public:
    /// Opens the window and makes its GL context current. Failures are logged and returned.
    [[nodiscard]] static WindowResult Create(const WindowDesc& desc = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the platform's events: quit and close requests, resizes, focus; touches, mouse, wheel and
    /// keys go to the connected input. Returns false once a quit was requested. (In the browser the
    /// events arrive between animation frames; this only brings the sizes up to date.)
    bool PollEvents();
    /// Presents the back buffer (the browser presents by itself when the frame callback returns).
    void SwapBuffers();

    [[nodiscard]] bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    /// False while the game is in the background: focus lost or minimised on the desktop, a hidden tab
    /// or a blurred page in the browser. A phone player expects the game to hold still then.
    [[nodiscard]] bool HasFocus() const;
    /// Sends the window's touches, mouse, wheel and keys to `input`'s device backend (InputDesc::device);
    /// nullptr disconnects. Without a device backend the events are dropped.
    void ConnectInput(InputSystem* input);

    /// Size of the GL default framebuffer in pixels (differs from WindowSize on high-DPI screens).
    [[nodiscard]] Size2i DrawableSize() const;
    /// Size of the window in screen points (CSS pixels in the browser).
    [[nodiscard]] Size2i WindowSize() const;
    [[nodiscard]] bool IsOffscreen() const { return offscreen_; }
    /// True when the back buffer still holds the last frame after a swap (an offscreen surface, a
    /// window whose swap keeps it, the page's canvas): a frame may then draw only what changed.
    [[nodiscard]] bool KeepsPicture() const { return keepsPicture_; }
    /// Name of the video driver in use ("x11", "wayland", "offscreen", "webgl2").
    [[nodiscard]] std::string VideoDriver() const;

    void SetVsync(bool on);
    void SetKeepAwake(bool on);
    void SetTitle(const std::string& title);

  private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool offscreen_ = false;
    bool keepsPicture_ = false;
    bool quit_ = false;
};

}  // namespace eng
