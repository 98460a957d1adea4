#pragma once
// Everything a running game stands on, in one place: the engine with its runtime, the platform services
// the game asks for, every game type and scene, and the pause a phone player expects while the game is
// in the background. The binary's driver, the benchmarks and the soak run all build on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace eng {
class Renderer;
}

namespace stoneflick {

struct HostDesc {
    uint64_t seed = 1;
    std::string dataDir;
    std::string resourceDir;
    std::string lang;             ///< empty = the device's
    std::optional<bool> network;  ///< empty = a real check
    eng::Renderer* renderer = nullptr;
    bool deviceInput = false;  ///< touches, mouse and keys from the window
    bool silentAudio = true;
    /// An automation run (headless, offscreen or scripted): URLs the game opens are recorded (and shown
    /// in the dump's "platform" section), never handed to the desktop's opener.
    bool automation = false;
    /// The development keys work (--dev); a development build has them on anyway.
    bool devKeys = false;
};

class GameHost {
  public:
    explicit GameHost(const HostDesc& desc);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    eng::Engine& engine() { return *engine_; }

    /// The scene a run starts in when none is named: the boot scene, else `fallback`.
    static std::string DefaultStartScene(const std::string& fallback);
    /// Loads `scene`; a scene other than the boot scene gets the persistent services first, as boot
    /// would have loaded them.
    void Start(const std::string& scene);

    /// Focus lost (or the window minimized): game time, physics and sound hold still; focus back: they go
    /// on where they were. Repeated calls with the same value change nothing.
    void SetFocused(bool focused);
    [[nodiscard]] bool paused() const { return paused_; }

  private:
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::PlatformServices> services_;
    /// The automation runs' opener (absent in a run for a person).
    std::unique_ptr<eng::UrlRecordingServices> urlRecorder_;
    /// The design-time table fetch's HTTP client (its worker starts with the first request).
    std::unique_ptr<eng::HttpClient> http_;
    bool paused_ = false;
    float savedScale_ = 1;
};

}  // namespace stoneflick
