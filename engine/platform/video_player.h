#pragma once
// Video playback into an RGBA frame buffer that the renderer uploads to a texture each frame
// (Renderer::UpdateTexture with FrameRgba when FrameVersion changed). Decoding happens in Update, a
// frame at a time, so it fits in the frame loop. A missing or bad file is a logged Failed state.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class VideoPlayer {
  public:
    enum class State { Empty, Ready, Failed };

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    /// Opens a file and decodes its first frame (shown while stopped). False and State::Failed, with a
    /// log line, when the file is missing or holds no decodable video.
    bool Open(const std::string& path);
    void Close();

    void Play();
    void Pause();
    /// Stops and rewinds to the first frame.
    void Stop();
    void SetLoop(bool loop) { loop_ = loop; }
    [[nodiscard]] bool Loop() const { return loop_; }
    [[nodiscard]] bool IsPlaying() const { return playing_; }

    /// Advances the playback clock by dt seconds and decodes the frames that became due. True when
    /// the frame buffer changed. A non-looping video stops on its last frame.
    bool Update(double dt);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    /// Seconds; 0 when unknown.
    [[nodiscard]] double Duration() const;
    /// Playback position in seconds.
    [[nodiscard]] double Time() const { return time_; }
    /// width * height * 4 bytes, top row first; null before a frame was decoded.
    [[nodiscard]] const uint8_t* FrameRgba() const;
    /// Counts decoded frames; changes whenever FrameRgba does.
    [[nodiscard]] uint64_t FrameVersion() const { return version_; }

  private:
    struct Decoder;
    bool Fail(const std::string& why);
    std::unique_ptr<Decoder> dec_;
    State state_ = State::Empty;
    std::string error_;
    double time_ = 0;
    uint64_t version_ = 0;
    bool playing_ = false;
    bool loop_ = false;
};

}  // namespace eng
