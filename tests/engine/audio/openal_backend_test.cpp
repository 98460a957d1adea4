// The OpenAL backend on OpenAL Soft's "null" driver (plays silently, no sound card needed), and the
// fallback to silence when no device opens. OpenAL Soft reads its driver list once per process, so each
// case runs in a freshly started copy of this binary (gtest's "threadsafe" death-test style re-executes).
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Checks the real OpenAL backend command by command, and the switch to silence when no device can
// be opened. DriveNullDevice and FallBackWithoutDevice do the work and return a description of the
// first failure; Finish turns that into an exit code and a line on stderr. The tests run both
// steps inside EXPECT_EXIT, so OpenAL is used only in the child process. ALSOFT_DRIVERS has to be
// set there before the first device is opened.
ClipData Tone(double seconds) {
    ClipData c;
    c.name = "tone";
    c.sampleRate = 22050;
    c.pcm.assign(static_cast<size_t>(seconds * c.sampleRate), 0);
    return c;
}

// In the child: report and exit; the parent checks the exit code and the "ok" line.
[[noreturn]] void Finish(const std::string& failure) {
    if (failure.empty()) {
        // EXPECT_EXIT matches its pattern against stderr, so the line has to go there and not to
        // stdout.
        std::fprintf(stderr, "child ok\n");
        std::exit(0);
    }
    std::fprintf(stderr, "child failed: %s\n", failure.c_str());
    std::exit(1);
}

ALint State(VoiceId v) {
    ALint s = 0;
    // Asks OpenAL directly, using the VoiceId as the source name, so the backend can't vouch for
    // itself.
    alGetSourcei(v, AL_SOURCE_STATE, &s);
    return s;
}

std::string DriveNullDevice() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string why;
    std::unique_ptr<AudioBackend> al = CreateOpenAlBackend(&why);
    if (!al) return "null device did not open: " + why;
    if (std::string(al->name()) != "OpenAL") return "wrong name";
    const BufferId b = al->CreateBuffer(Tone(2.0));
    const VoiceId v = al->CreateVoice();
    if (!b || !v) return "no buffer or voice";
    al->SetBuffer(v, b);
    al->SetGain(v, 0.5f);
    al->SetPitch(v, 1.25f);
    al->SetLooping(v, true);
    ALfloat gain = 0, pitch = 0;
    ALint loop = 0;
    alGetSourcef(v, AL_GAIN, &gain);
    alGetSourcef(v, AL_PITCH, &pitch);
    alGetSourcei(v, AL_LOOPING, &loop);
    // Exact comparison works because 0.5 and 1.25 have exact float values.
    if (gain != 0.5f || pitch != 1.25f || loop != AL_TRUE) return "settings not applied";

    al->Play(v, 0.5);
    if (State(v) != AL_PLAYING) return "not playing after Play";
    ALfloat offset = 0;
    alGetSourcef(v, AL_SEC_OFFSET, &offset);
    // Only a lower bound, since playback is already moving on from 0.5.
    if (offset < 0.49f) return "offset not applied: " + std::to_string(offset);
    al->Pause(v);
    if (State(v) != AL_PAUSED) return "not paused";
    al->Play(v, 0.25);  // resuming re-seeks
    alGetSourcef(v, AL_SEC_OFFSET, &offset);
    // The upper bound rules out a voice that merely went on from its old place past 0.5. It leaves
    // 0.2 s of clip, which at pitch 1.25 is 0.16 s of real time for a slow machine.
    if (State(v) != AL_PLAYING || offset < 0.24f || offset > 0.45f) return "resume at offset failed";
    al->Stop(v);
    if (State(v) != AL_STOPPED) return "not stopped";
    // The voice goes first, because OpenAL refuses to delete a buffer that is still attached to a
    // source, and the error check below would see that.
    al->DestroyVoice(v);
    al->DestroyBuffer(b);
    if (alGetError() != AL_NO_ERROR) return "OpenAL error";

    // Through AudioDevice: is-playing follows our clock, not the device's.
    al.reset();
    AudioDevice audio(AudioDesc{.backend = AudioBackendKind::OpenAL});
    if (std::string(audio.backendName()) != "OpenAL") return "AudioDevice did not pick OpenAL";
    SourceHandle s = audio.CreateSource({.clip = audio.CreateClip(Tone(0.2))});
    audio.Play(s);
    // No real time is waited for, so the driver has hardly played anything when the two steps add
    // up to the clip's 0.2 s.
    audio.Advance(0.1);
    if (!audio.IsPlaying(s)) return "stopped too early";
    audio.Advance(0.1);
    if (audio.IsPlaying(s)) return "still playing after the clip's length";
    return "";
}

std::string FallBackWithoutDevice(AudioBackendKind kind, LogLevel expected) {
    // No driver has this name, so no device can open whatever hardware the machine has.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    Log::SetMuted(true);
    AudioDevice audio(AudioDesc{.backend = kind});
    if (std::string(audio.backendName()) != "silent") return std::string("got ") + audio.backendName();
    int lines = 0;
    for (const auto& l : Log::Lines())
        if (l.text.find("playing silently") != std::string::npos) {
            ++lines;
            // The level depends on the request: information for Auto, where silence is an accepted
            // outcome, and a warning when OpenAL was asked for by name.
            if (l.level != expected) return "wrong log level: " + l.text;
        }
    if (lines != 1) return "expected one line about silence, got " + std::to_string(lines);
    SourceHandle s = audio.CreateSource({.clip = audio.CreateClip(Tone(0.1))});
    audio.Play(s);
    if (!audio.IsPlaying(s)) return "silent source does not play";
    return "";
}

class OpenAlBackend : public ::testing::Test {
  protected:
    // Set for each test, because gtest restores its flags when a test ends.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(OpenAlBackend, NullDriverFollowsEveryCommand) {
    EXPECT_EXIT(Finish(DriveNullDevice()), ::testing::ExitedWithCode(0), "child ok");
}

TEST_F(OpenAlBackend, AutoFallsBackToSilenceWithOneInfoLine) {
    EXPECT_EXIT(Finish(FallBackWithoutDevice(AudioBackendKind::Auto, LogLevel::Info)),
                ::testing::ExitedWithCode(0), "child ok");
}

TEST_F(OpenAlBackend, AskingForOpenAlWithoutADeviceWarnsAndPlaysSilently) {
    EXPECT_EXIT(Finish(FallBackWithoutDevice(AudioBackendKind::OpenAL, LogLevel::Warning)),
                ::testing::ExitedWithCode(0), "child ok");
}

}  // namespace
}  // namespace eng
