#pragma once
// The SDL2 input backend. Translates SDL events into InputEvents: mouse motion, buttons and wheel; keys
// (Android's back key as Escape); SDL_FINGER* touches (normalised coordinates to pixels, y flipped so the
// origin is bottom-left); focus loss (everything released). On a desktop it also emulates two-finger
// gestures from the mouse (see gesture_emulator.h). The mouse events SDL makes up from touches, and the
// touches it makes up from the mouse, are ignored: we mirror the first finger to the mouse ourselves.
//
// The platform layer owns the event pump and hands each event to HandleEvent; this header only
// forward-declares SDL's event type.
#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>

#include "engine/input/device_input.h"
#include "engine/input/finger_ids.h"

union SDL_Event;

namespace eng {

using SdlInputDesc = DeviceInputDesc;

class SdlInput final : public DeviceInput {
  public:
    explicit SdlInput(InputQueue& queue, const SdlInputDesc& desc = {});

    /// Window size in SDL's window units and the drawable in pixels (they differ on high-DPI screens).
    /// Resize events update it by themselves, keeping the pixels per unit; call again if those change.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    /// Translates one event; returns true when it was an input event.
    bool HandleEvent(const SDL_Event& event);
    void BeforeFrame() override;

    [[nodiscard]] const GestureEmulator& gestures() const { return gestures_; }

  private:
    glm::vec2 MouseToPixels(float x, float y) const;
    glm::vec2 FingerToPixels(float x, float y) const;

    InputQueue& queue_;
    SdlInputDesc desc_;
    GestureEmulator gestures_;
    FingerIds ids_;
    std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> our small id
    glm::vec2 mouse_{0.f};
    int windowW_ = 720, windowH_ = 1280;
    int pixelW_ = 720, pixelH_ = 1280;
    bool ctrl_[2] = {false, false};
};

}  // namespace eng
