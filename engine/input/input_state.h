#pragma once
// One frame's input as game code reads it: touches, mouse, axes, keys.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace eng {

/// Where a touch is in its life, as seen in one frame.
enum class TouchPhase : uint8_t {
    Began,       ///< first frame of the touch
    Moved,       ///< moved since the previous frame
    Stationary,  ///< on the screen, did not move since the previous frame
    Ended,       ///< lifted in this frame; gone next frame
    Canceled,    ///< taken away by the system (focus lost...); gone next frame
};

[[nodiscard]] std::string_view TouchPhaseName(TouchPhase phase);

/// One finger in one frame. Positions are pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;              ///< stable while the finger is down; small numbers, reused later
    glm::vec2 position{0.f};       ///< pixels
    glm::vec2 deltaPosition{0.f};  ///< pixels moved since the previous frame (0 in the Began frame)
    TouchPhase phase = TouchPhase::Began;
    bool emulated = false;  ///< made by desktop gesture emulation (not reported as the mouse)
};

/// The input of the current frame. Filled by InputQueue at the frame boundary; read-only for the game.
///
/// The first real touch (one that began while no other real touch was down) is also the mouse: mouse
/// button 0 is held while it is down and the mouse position follows it.
class InputState {
  public:
    static constexpr int kMouseButtons = 3;  ///< 0 left, 1 right, 2 middle

    /// Touches on screen this frame (including those that ended in it), in the order they began.
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` (0..touchCount()-1). Out of range: a warning and a default touch.
    [[nodiscard]] const Touch& GetTouch(int index) const;
    [[nodiscard]] std::span<const Touch> touches() const { return touches_; }

    /// Held during this frame. Buttons outside 0..2 read false.
    [[nodiscard]] bool GetMouseButton(int button) const;
    /// Pressed in this frame.
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    /// Released in this frame.
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    /// Pixels, origin bottom-left, y up.
    [[nodiscard]] glm::vec2 mousePosition() const { return mousePosition_; }
    /// Pixels moved since the previous frame (0 in the frame the mouse jumps to a new touch).
    [[nodiscard]] glm::vec2 mouseDelta() const { return mouseDelta_; }
    /// Wheel notches this frame; positive away from the user.
    [[nodiscard]] float mouseWheel() const { return wheel_; }

    /// "Mouse X", "Mouse Y": pixel delta x 0.1 this frame; "Mouse ScrollWheel": notches x 0.1.
    /// An unknown name reads 0 (with one warning per name).
    [[nodiscard]] float GetAxis(std::string_view name) const;

    [[nodiscard]] bool GetKey(Key key) const { return Bit(keyHeld_, key); }
    [[nodiscard]] bool GetKeyDown(Key key) const { return Bit(keyDown_, key); }
    [[nodiscard]] bool GetKeyUp(Key key) const { return Bit(keyUp_, key); }
    /// By name (see KeyFromName). An unknown name reads false (with one warning per name).
    [[nodiscard]] bool GetKey(std::string_view name) const;
    [[nodiscard]] bool GetKeyDown(std::string_view name) const;
    [[nodiscard]] bool GetKeyUp(std::string_view name) const;
    /// Some key or mouse button is held / went down this frame.
    [[nodiscard]] bool anyKey() const;
    [[nodiscard]] bool anyKeyDown() const;

    /// Frames built so far (1 after the first frame boundary).
    [[nodiscard]] uint64_t frame() const { return frame_; }

  private:
    friend class InputQueue;
    using KeyBits = std::array<bool, kKeyCount>;
    static bool Bit(const KeyBits& bits, Key key) {
        const int i = static_cast<int>(key);
        return i > 0 && i < kKeyCount && bits[i];
    }
    bool KeyByName(std::string_view name, const KeyBits& bits) const;
    void WarnOnce(std::string_view what, std::string_view name) const;

    std::vector<Touch> touches_;
    std::array<bool, kMouseButtons> buttonHeld_{};
    std::array<bool, kMouseButtons> buttonDown_{};
    std::array<bool, kMouseButtons> buttonUp_{};
    glm::vec2 mousePosition_{0.f};
    glm::vec2 mouseDelta_{0.f};
    float wheel_ = 0.f;
    KeyBits keyHeld_{};
    KeyBits keyDown_{};
    KeyBits keyUp_{};
    uint64_t frame_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
