// AudioDevice's own clock and state, watched through a backend that records what the device was told.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Drives AudioDevice through simulated time and checks both what it reports and what it passed on
// to its backend. RecordingBackend turns each command into plain fields of a Voice, so the tests
// read results directly and nothing is heard. The AudioTest fixture gives that backend to the
// device but keeps a raw pointer to it, and Run feeds in time in small steps. A typical test
// creates a clip and a source, plays it, runs the clock, then compares the device's state and time
// with the recorded voice. The log is muted yet still searchable, which is how the reports about
// bad input are checked.
class RecordingBackend final : public AudioBackend {
  public:
    enum class St { Stopped, Playing, Paused };
    struct Voice {
        BufferId buffer = 0;
        float gain = 1, pitch = 1;
        bool loop = false;
        St state = St::Stopped;
        // Negative until the first Play, so a test that expects an offset of 0.0 can't pass on a
        // voice that was never started.
        double lastOffset = -1;
        // Counts each Play call on the voice, so a restart and a resume add one each.
        int plays = 0;
    };
    // Ordered by id, and ids only grow, so begin() is the oldest voice still alive and ids 1, 2, 3
    // follow the order of creation.
    std::map<VoiceId, Voice> voices;
    std::map<BufferId, size_t> buffers;  // id -> frames
    float master = -1;

    const char* name() const override { return "recording"; }
    BufferId CreateBuffer(const ClipData& c) override {
        // Incrementing first makes 1 the first id and leaves 0 to mean "no buffer", the default in
        // Voice. Ids are not reused after a destroy.
        buffers[++lastBuffer_] = c.frames();
        return lastBuffer_;
    }
    void DestroyBuffer(BufferId b) override { buffers.erase(b); }
    VoiceId CreateVoice() override {
        voices[++lastVoice_] = {};
        return lastVoice_;
    }
    void DestroyVoice(VoiceId v) override { voices.erase(v); }
    void SetBuffer(VoiceId v, BufferId b) override {
        // Giving a voice another buffer also stops it. at() throws for an unknown id, so a command
        // sent to a destroyed voice fails the test, where operator[] would quietly create a new
        // entry.
        voices.at(v).state = St::Stopped;
        voices.at(v).buffer = b;
    }
    void SetGain(VoiceId v, float g) override { voices.at(v).gain = g; }
    void SetPitch(VoiceId v, float p) override { voices.at(v).pitch = p; }
    void SetLooping(VoiceId v, bool l) override { voices.at(v).loop = l; }
    void Play(VoiceId v, double offset) override {
        auto& x = voices.at(v);
        x.state = St::Playing;
        x.lastOffset = offset;
        ++x.plays;
    }
    void Pause(VoiceId v) override { voices.at(v).state = St::Paused; }
    void Stop(VoiceId v) override { voices.at(v).state = St::Stopped; }
    void SetMasterGain(float g) override { master = g; }

    // The only voice with this buffer (sources in these tests each have their own clip or are few).
    const Voice& Only() const { return voices.begin()->second; }

  private:
    BufferId lastBuffer_ = 0;
    VoiceId lastVoice_ = 0;
};

// The samples are a constant, because the tests that use this look at length and format, not at
// sound. At the default 1000 Hz mono, 1.0 s gives 1000 samples; 0.01 s in stereo gives 10 frames,
// so 20 samples.
ClipData Tone(std::string name, double seconds, int rate = 1000, int channels = 1) {
    ClipData c;
    c.name = std::move(name);
    c.channels = channels;
    c.sampleRate = rate;
    // Rounding before the multiplication by channels absorbs floating-point error in seconds *
    // rate and keeps the sample count a whole number of frames.
    c.pcm.assign(static_cast<size_t>(std::lround(seconds * rate)) * channels, 100);
    return c;
}

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        auto b = std::make_unique<RecordingBackend>();
        // Taken before the move, since b is null afterwards.
        device = b.get();
        audio = std::make_unique<AudioDevice>(std::move(b));
    }
    void SetUp() override {
        // The log is shared by the whole process, so lines left by an earlier test would upset the
        // counts. gtest constructs the fixture before SetUp, so anything logged while the device
        // was being built is dropped here too.
        Log::ClearLines();
        wasMuted_ = Log::SetMuted(true);
    }
    void TearDown() override { Log::SetMuted(wasMuted_); }
    // Steps are never shortened: Run(0.3) makes six advances of 0.05, while Run(0.12) would
    // advance 0.15 in all, so pass multiples of dt. The 1e-9 margin stops an extra step when the
    // repeated sum lands just below the target.
    void Run(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) audio->Advance(dt);
    }
    const RecordingBackend::Voice& VoiceOf(SourceHandle) const { return device->Only(); }

    RecordingBackend* device = nullptr;  // owned by audio
    std::unique_ptr<AudioDevice> audio;
    bool wasMuted_ = false;
};

struct ClockCase {
    const char* name;
    double clipSeconds;
    float pitch;
    bool loop;
    double run;    // seconds advanced after Play
    bool playing;  // expected afterwards
    // For a clip still playing this is run * pitch, less the whole passes already made when
    // looping. It is 0 once a clip has run out, because ending also rewinds.
    double time;   // expected playback time
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one in AudioTest.
class AudioClock : public AudioTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AudioClock, PlayingAndTimeFollowTheAdvancedClock) {
    const ClockCase& c = GetParam();
    ClipHandle clip = audio->CreateClip(Tone("t", c.clipSeconds));
    SourceHandle s = audio->CreateSource({.clip = clip, .pitch = c.pitch, .loop = c.loop});
    audio->Play(s);
    Run(c.run);
    EXPECT_EQ(audio->IsPlaying(s), c.playing);
    EXPECT_NEAR(audio->GetTime(s), c.time, 1e-6);
    // The device is told to stop when our clock says the clip is over.
    EXPECT_EQ(device->Only().state == RecordingBackend::St::Playing, c.playing);
}

// Reaching the end exactly counts as finished: AtTheEnd takes twenty steps of 0.05, and rounding
// in their sum must not leave the clip playing. LoopAtPitch covers 0.4 * 2 = 0.8 s of a 0.5 s
// clip, so one pass is taken off and 0.3 remains. LoopWraps goes 2.3 s through a 1 s clip and also
// ends at 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClock,
    ::testing::Values(ClockCase{"MidClip", 1.0, 1.f, false, 0.6, true, 0.6},
                      ClockCase{"JustBeforeTheEnd", 1.0, 1.f, false, 0.95, true, 0.95},
                      ClockCase{"AtTheEnd", 1.0, 1.f, false, 1.0, false, 0.0},
                      ClockCase{"LongAfter", 1.0, 1.f, false, 3.0, false, 0.0},
                      ClockCase{"DoublePitchEndsInHalfTheTime", 1.0, 2.f, false, 0.5, false, 0.0},
                      ClockCase{"DoublePitchMidway", 1.0, 2.f, false, 0.4, true, 0.8},
                      ClockCase{"HalfPitchLastsTwiceAsLong", 1.0, 0.5f, false, 1.5, true, 0.75},
                      ClockCase{"LoopWraps", 1.0, 1.f, true, 2.3, true, 0.3},
                      ClockCase{"LoopAtPitch", 0.5, 2.f, true, 0.4, true, 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, PausedSourceStandsStillAndResumesWhereItWas) {
    SourceHandle s = audio->CreateSource({.clip = audio->CreateClip(Tone("t", 1.0))});
    audio->Play(s);
    Run(0.3);
    audio->Pause(s);
    EXPECT_FALSE(audio->IsPlaying(s));
    EXPECT_EQ(audio->GetState(s), SourceState::Paused);
    EXPECT_EQ(device->Only().state, RecordingBackend::St::Paused);
    // Five times the clip's length, so a clock that kept running through the pause would have
    // finished the clip.
    Run(5.0);
    EXPECT_NEAR(audio->GetTime(s), 0.3, 1e-9);
    audio->Resume(s);
    EXPECT_TRUE(audio->IsPlaying(s));
    EXPECT_NEAR(device->Only().lastOffset, 0.3, 1e-9);  // the device is put back where our clock is
    // 0.3 + 0.65 = 0.95 is still inside the 1 s clip; the next 0.05 reaches the end. A resume that
    // lost or added time would fail one of the two checks.
    Run(0.65);
    EXPECT_TRUE(audio->IsPlaying(s));
    Run(0.05);
    EXPECT_FALSE(audio->IsPlaying(s));
}

TEST_F(AudioTest, PlayRestartsAndStopRewinds) {
    SourceHandle s = audio->CreateSource({.clip = audio->CreateClip(Tone("t", 1.0))});
    audio->Play(s);
    Run(0.5);
    audio->Play(s);
    // Compared exactly, because a restart sets the time to zero and involves no arithmetic that
    // could round.
    EXPECT_EQ(audio->GetTime(s), 0.0);
    EXPECT_EQ(device->Only().plays, 2);
    Run(0.2);
    audio->Stop(s);
    EXPECT_EQ(audio->GetState(s), SourceState::Stopped);
    EXPECT_EQ(audio->GetTime(s), 0.0);
    // Pause and Resume on a stopped source do nothing.
    audio->Pause(s);
    audio->Resume(s);
    EXPECT_EQ(audio->GetState(s), SourceState::Stopped);
    // Still the two starts from above, so the Resume on the stopped source never reached the
    // backend.
    EXPECT_EQ(device->Only().plays, 2);
}

TEST_F(AudioTest, GlobalPauseFreezesEverySourceAndResumesEachWhereItWas) {
    ClipHandle clip = audio->CreateClip(Tone("t", 2.0));
    // The four sources cover the states a global pause must keep apart: playing, looping and
    // started later, paused on its own, and never played. Their voices get ids 1 to 4 in this
    // order, which the at() lookups below rely on.
    SourceHandle a = audio->CreateSource({.clip = clip});
    SourceHandle b = audio->CreateSource({.clip = clip, .loop = true});
    SourceHandle paused = audio->CreateSource({.clip = clip});
    SourceHandle stopped = audio->CreateSource({.clip = clip});
    audio->Play(a);
    Run(0.5);
    audio->Play(b);
    audio->Play(paused);
    Run(0.25);
    audio->Pause(paused);

    audio->SetPaused(true);
    EXPECT_TRUE(audio->IsPaused());
    // Only "not playing" is required, because the voice that was never started has no reason to be
    // paused.
    for (auto& [id, v] : device->voices) EXPECT_NE(v.state, RecordingBackend::St::Playing) << "voice " << id;
    Run(10.0);
    // Frozen, not stopped: still playing, same times.
    EXPECT_TRUE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
    // a ran for 0.5 s alone and 0.25 s beside b, hence 0.75 against 0.25. The ten seconds in
    // between add nothing.
    EXPECT_NEAR(audio->GetTime(a), 0.75, 1e-9);
    EXPECT_NEAR(audio->GetTime(b), 0.25, 1e-9);

    audio->SetPaused(false);
    EXPECT_NEAR(device->voices.at(1).lastOffset, 0.75, 1e-9);
    EXPECT_NEAR(device->voices.at(2).lastOffset, 0.25, 1e-9);
    EXPECT_EQ(device->voices.at(3).state, RecordingBackend::St::Paused);  // its own pause stays
    EXPECT_EQ(device->voices.at(4).state, RecordingBackend::St::Stopped);
    EXPECT_EQ(audio->GetState(paused), SourceState::Paused);
    EXPECT_EQ(audio->GetState(stopped), SourceState::Stopped);
    // Brings a to 0.75 + 1.25 = 2.0, the end of its clip, while b loops and carries on.
    Run(1.25);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
}

TEST_F(AudioTest, PlayDuringTheGlobalPauseStartsWhenItEnds) {
    SourceHandle s = audio->CreateSource({.clip = audio->CreateClip(Tone("t", 1.0))});
    audio->SetPaused(true);
    audio->Play(s);
    // IsPlaying tells what the source was asked to do, so it is true although the backend voice
    // has not been started.
    EXPECT_TRUE(audio->IsPlaying(s));
    EXPECT_NE(device->Only().state, RecordingBackend::St::Playing);
    Run(3.0);
    audio->SetPaused(false);
    EXPECT_EQ(device->Only().state, RecordingBackend::St::Playing);
    // The three paused seconds are not counted. As an unplayed voice holds -1 here, the 0.0 also
    // shows that a Play did reach the backend.
    EXPECT_EQ(device->Only().lastOffset, 0.0);
    Run(0.5);
    EXPECT_NEAR(audio->GetTime(s), 0.5, 1e-9);
}

TEST_F(AudioTest, SourceSettingsReachTheDevice) {
    ClipHandle clip = audio->CreateClip(Tone("t", 1.0));
    SourceHandle s = audio->CreateSource({.clip = clip, .volume = 0.25f, .pitch = 1.5f, .loop = true});
    // No Play has been called, so the settings must be sent when the source is created. The
    // reference stays good because std::map does not move its elements.
    const auto& v = device->Only();
    EXPECT_FLOAT_EQ(v.gain, 0.25f);
    EXPECT_FLOAT_EQ(v.pitch, 1.5f);
    EXPECT_TRUE(v.loop);
    EXPECT_NE(v.buffer, 0u);
    EXPECT_EQ(audio->GetClip(s), clip);
    EXPECT_FLOAT_EQ(audio->GetVolume(s), 0.25f);
    EXPECT_FLOAT_EQ(audio->GetPitch(s), 1.5f);
    EXPECT_TRUE(audio->GetLoop(s));
    audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device->master, 0.5f);
}

TEST_F(AudioTest, ChangingTheClipStops) {
    ClipHandle one = audio->CreateClip(Tone("one", 1.0));
    ClipHandle two = audio->CreateClip(Tone("two", 3.0));
    SourceHandle s = audio->CreateSource({.clip = one});
    audio->Play(s);
    Run(0.5);
    audio->SetClip(s, two);
    EXPECT_FALSE(audio->IsPlaying(s));
    audio->Play(s);
    // Longer than the first clip and shorter than the second, so the source can only still be
    // playing if the new length is used.
    Run(2.0);
    EXPECT_TRUE(audio->IsPlaying(s));  // now timed by the longer clip
}

TEST_F(AudioTest, DestroyedClipDetachesItsSourcesAndItsHandleGoesStale) {
    ClipHandle clip = audio->CreateClip(Tone("t", 1.0));
    SourceHandle s = audio->CreateSource({.clip = clip});
    audio->Play(s);
    audio->DestroyClip(clip);
    EXPECT_FALSE(audio->IsValid(clip));
    EXPECT_FALSE(audio->IsPlaying(s));
    EXPECT_TRUE(audio->GetClip(s).IsNull());
    EXPECT_EQ(device->buffers.size(), 0u);
    // A new clip takes the freed slot; the old handle still does not reach it.
    ClipHandle next = audio->CreateClip(Tone("n", 2.0));
    // Both handles carry the same index, so validity can't rest on the index alone.
    EXPECT_EQ(next.index, clip.index);
    EXPECT_FALSE(audio->IsValid(clip));
    // Asking about a stale handle yields an empty info, not the data of the clip that now sits in
    // the slot.
    EXPECT_TRUE(audio->GetClipInfo(clip).name.empty());
    EXPECT_EQ(audio->GetClipInfo(next).name, "n");
    EXPECT_DOUBLE_EQ(audio->GetClipInfo(next).length, 2.0);
    EXPECT_EQ(audio->clipCount(), 1u);
}

TEST_F(AudioTest, StaleSourceHandlesAreReportedAndChangeNothing) {
    ClipHandle clip = audio->CreateClip(Tone("t", 1.0));
    SourceHandle old = audio->CreateSource({.clip = clip});
    audio->DestroySource(old);
    SourceHandle reuse = audio->CreateSource({.clip = clip});
    EXPECT_EQ(reuse.index, old.index);
    EXPECT_FALSE(audio->IsValid(old));
    audio->Play(old);
    EXPECT_FALSE(audio->IsPlaying(reuse));
    EXPECT_FALSE(audio->IsPlaying(old));
    EXPECT_TRUE(Log::Contains("audio: Play on an invalid source handle"));
    audio->Play(SourceHandle{});
    // One line for the old handle and one for the null handle. IsValid and IsPlaying were also
    // called with the old one and must not add to the count.
    EXPECT_EQ(Log::Count("invalid source handle"), 2);
    EXPECT_EQ(audio->sourceCount(), 1u);
}

TEST_F(AudioTest, BadValuesAreLoggedAndClampedOrIgnored) {
    SourceHandle s = audio->CreateSource({.clip = audio->CreateClip(Tone("t", 1.0))});
    audio->SetVolume(s, 1.5f);
    EXPECT_FLOAT_EQ(audio->GetVolume(s), 1.f);
    audio->SetVolume(s, 0.3f);
    // NaN can't be clamped to a range, so the call is ignored and the earlier 0.3 stays.
    audio->SetVolume(s, std::nanf(""));
    EXPECT_FLOAT_EQ(audio->GetVolume(s), 0.3f);
    audio->SetPitch(s, 0.f);
    EXPECT_FLOAT_EQ(audio->GetPitch(s), 0.1f);
    audio->SetPitch(s, 100.f);
    EXPECT_FLOAT_EQ(audio->GetPitch(s), 4.f);
    // The volume of 1.5 and the pitches 0 and 100 were each pulled into range, to 1, 0.1 and 4.
    EXPECT_GE(Log::Count("clamped"), 3);
    EXPECT_TRUE(Log::Contains("volume is NaN"));

    // Back to normal speed, with the source playing, so that an accepted time step would show in
    // GetTime. Infinity would run past the end of the clip, and NaN would spoil each later sum.
    audio->SetPitch(s, 1.f);
    audio->Play(s);
    audio->Advance(-1.0);
    audio->Advance(std::nan(""));
    audio->Advance(INFINITY);
    EXPECT_EQ(audio->GetTime(s), 0.0);
    EXPECT_TRUE(audio->IsPlaying(s));
    EXPECT_EQ(Log::Count("bad time step"), 3);
}

TEST_F(AudioTest, PlayWithoutAClipWarnsAndStaysStopped) {
    SourceHandle s = audio->CreateSource();
    audio->Play(s);
    EXPECT_FALSE(audio->IsPlaying(s));
    EXPECT_TRUE(Log::Contains("Play on a source without a clip"));
    // No clip was ever created in this test, so index 99 is outside anything the device holds.
    audio->SetClip(s, ClipHandle{99, 1});
    EXPECT_TRUE(Log::Contains("invalid clip handle"));
}

TEST_F(AudioTest, BadClipDataAndMissingFilesGiveNullHandles) {
    ClipData empty;
    empty.name = "empty";
    EXPECT_TRUE(audio->CreateClip(empty).IsNull());
    ClipData odd = Tone("odd", 0.01, 1000, 2);
    // Makes 21 samples for two channels, which leaves half a frame at the end.
    odd.pcm.push_back(1);
    EXPECT_TRUE(audio->CreateClip(odd).IsNull());
    ClipData mono5 = Tone("five", 0.01, 1000, 5);
    EXPECT_TRUE(audio->CreateClip(mono5).IsNull());
    EXPECT_TRUE(audio->LoadClip("/nonexistent/dir/eff_none.wav").IsNull());
    EXPECT_TRUE(Log::Contains("clip 'empty' rejected: no samples"));
    EXPECT_TRUE(Log::Contains("eff_none.wav': cannot open"));
    // Rejected clips must not use up a slot.
    EXPECT_EQ(audio->clipCount(), 0u);
}

// Builds its own device, without the fixture and its recorder, to show that timing does not depend
// on the backend. The clip lasts 0.1 s, so the second step of 0.05 ends it.
TEST(AudioSilent, RunsTheSameClockWithoutADevice) {
    AudioDevice audio(AudioDesc{.backend = AudioBackendKind::Silent});
    EXPECT_STREQ(audio.backendName(), "silent");
    SourceHandle s = audio.CreateSource({.clip = audio.CreateClip(Tone("t", 0.1))});
    audio.Play(s);
    audio.Advance(0.05);
    EXPECT_TRUE(audio.IsPlaying(s));
    audio.Advance(0.05);
    EXPECT_FALSE(audio.IsPlaying(s));
}

}  // namespace
}  // namespace eng
