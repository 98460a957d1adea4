// The silent backend: for headless runs, tests and machines without a sound card. AudioDevice keeps the
// clock, so there is nothing to do here beyond handing out distinct names.
#include "engine/audio/audio_backend.h"

namespace eng {
namespace {

class SilentBackend final : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    BufferId CreateBuffer(const ClipData&) override { return ++lastBuffer_; }
    void DestroyBuffer(BufferId) override {}
    VoiceId CreateVoice() override { return ++lastVoice_; }
    void DestroyVoice(VoiceId) override {}
    void SetBuffer(VoiceId, BufferId) override {}
    void SetGain(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetLooping(VoiceId, bool) override {}
    void Play(VoiceId, double) override {}
    void Pause(VoiceId) override {}
    void Stop(VoiceId) override {}
    void SetMasterGain(float) override {}

  private:
    BufferId lastBuffer_ = 0;
    VoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace eng
