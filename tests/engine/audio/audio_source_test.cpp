// The audio subsystem in an engine: clips by resource path, AudioSource on scene objects, the frame clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Checks how AudioSource components play clips as engine frames go by, with a silent backend so
// that nothing is heard and time comes from the frames alone. Tone makes a flat signal whose
// length follows from its sample count, and the fixture encodes it to a WAV file that
// AudioClip::Load finds by resource path. Source then builds a speaker object, and SecondsUntil
// runs frames and measures how long a state lasts. Warnings are checked through the log, which is
// muted and cleared for each test.
ClipData Tone(double seconds, int rate = 22050) {
    ClipData c;
    c.sampleRate = rate;
    c.pcm.assign(static_cast<size_t>(seconds * rate), 1000);
    return c;
}

// Creates the parent folders first, so a caller can name a nested path in a folder that does not
// exist yet.
void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An engine with silent audio and a private resource folder holding Sounds/beep.wav (0.5 s) and a
// broken Sounds/bad.wav.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("sf-audio-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        WriteFile(root_ / "res/Sounds/beep.wav", EncodeWav(Tone(0.5)));
        // Starts like a WAV file but breaks off after seven bytes, so the file is found and then
        // fails to decode.
        WriteFile(root_ / "res/Sounds/bad.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
        engine_ = std::make_unique<Engine>(
            EngineDesc{.dataDir = (root_ / "data").string(), .resourceDir = (root_ / "res").string()});
        audio_ = &InstallAudio(*engine_, AudioDesc{.backend = AudioBackendKind::Silent});
    }
    ~AudioSourceTest() override {
        // The engine goes before the folders it was given. The error_code overload keeps a failed
        // delete from throwing out of the destructor.
        engine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void SetUp() override {
        // Runs after the constructor, so lines logged while the engine was being built do not
        // count in a test.
        Log::ClearLines();
        wasMuted_ = Log::SetMuted(true);
    }
    void TearDown() override { Log::SetMuted(wasMuted_); }

    // A new active object with a source for `clip`; playOnAwake off unless asked.
    AudioSource* Source(const AudioClip& clip, bool playOnAwake = false) {
        GameObject* g = GameObject::Create("speaker");
        // The object stays inactive until the fields are set, because activation is when
        // playOnAwake is acted on. On an active object the source would be enabled before it had
        // its clip.
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        g->SetActive(true);
        return s;
    }
    // Frames until the predicate holds; returns the unscaled seconds that took, or -1.
    template <class F>
    double SecondsUntil(F pred, double limit = 5.0, float dt = 0.02f) {
        // The unscaled clock keeps moving at time scale 0, so the limit also ends the loop in a
        // test that stops the game clock. The result can be late by up to one frame, which is why
        // callers allow 0.021 with 0.02 s frames.
        const double start = engine_->clock().unscaledTime;
        while (!pred()) {
            if (engine_->clock().unscaledTime - start > limit) return -1;
            engine_->RunFrame(dt);
        }
        return engine_->clock().unscaledTime - start;
    }

    fs::path root_;
    std::unique_ptr<Engine> engine_;
    AudioSystem* audio_ = nullptr;
    bool wasMuted_ = false;
};

TEST_F(AudioSourceTest, ClipsLoadByResourcePathOnceAndKnowTheirLength) {
    AudioClip a = AudioClip::Load("Sounds/beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.name(), "beep");
    EXPECT_EQ(a.path(), "Sounds/beep");
    EXPECT_FLOAT_EQ(a.length(), 0.5f);
    EXPECT_EQ(a.frequency(), 22050);
    EXPECT_EQ(a.channels(), 1);
    EXPECT_EQ(a.samples(), 11025);
    AudioClip b = AudioClip::Load("Sounds/beep");
    // The second load gives back the same clip, so the system still holds one.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.handle(), b.handle());
    EXPECT_EQ(audio_->audio().clipCount(), 1u);
}

TEST_F(AudioSourceTest, MissingOrBrokenClipsAreAbsentAndReportedOnce) {
    // Three rounds show that a failed load is remembered: each clip is asked for three times but
    // logged once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(AudioClip::Load("Sounds/none"));
        EXPECT_FALSE(AudioClip::Load("Sounds/bad"));
    }
    EXPECT_EQ(Log::Count("audio: clip 'Sounds/none' not found"), 1);
    EXPECT_EQ(Log::Count("WAV 'bad'"), 1);
    EXPECT_FALSE(AudioClip::Load("../outside"));
    EXPECT_EQ(audio_->audio().clipCount(), 0u);
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOnTheUnscaledClock) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Sound is real time: a stopped game clock does not hold it.
    Time::SetTimeScale(0.f);
    const double took = SecondsUntil([&] { return !s->isPlaying(); });
    EXPECT_NEAR(took, 0.5, 0.021);
    EXPECT_EQ(audio_->playCounts().at("beep"), 1);
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundAndUnPauseGoesOn) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"));
    s->Play();
    // Ten frames play 0.2 s of the 0.5 s clip. The 2 s of pause that follow must not count, which
    // leaves 0.3 s after UnPause.
    engine_->RunFrames(10, 0.02f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    engine_->RunFrames(100, 0.02f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->UnPause();
    EXPECT_NEAR(SecondsUntil([&] { return !s->isPlaying(); }), 0.3, 0.021);
}

TEST_F(AudioSourceTest, GlobalPauseFreezesSourcesWhereTheyAre) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"));
    s->Play();
    engine_->RunFrames(5, 0.02f);
    audio_->SetPaused(true);
    engine_->RunFrames(200, 0.02f);
    // Unlike Pause on the source, the global pause leaves isPlaying true and only holds the time,
    // here at 0.1 s with 0.4 s still to come.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    audio_->SetPaused(false);
    EXPECT_NEAR(SecondsUntil([&] { return !s->isPlaying(); }), 0.4, 0.021);
}

TEST_F(AudioSourceTest, FieldChangesReachTheSoundByTheEndOfTheFrame) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"));
    s->loop = true;
    s->Play();
    engine_->RunFrames(30, 0.02f);  // 0.6 s: a looping clip is on its second pass, at 0.1 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    s->loop = false;
    s->pitch = 2.f;  // twice as fast: what is left of the pass takes half as long
    engine_->RunFrame(0.02f);
    // Read after the frame that took in the new fields, so the expected rest holds however far
    // that frame moved the sound. At 0.14 s, for example, 0.36 s of clip are left and take 0.18 s
    // at double speed.
    const float at = s->time();
    EXPECT_NEAR(SecondsUntil([&] { return !s->isPlaying(); }), (0.5 - at) / 2.0, 0.021);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndPlaysTheNewOne) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"));
    s->Play();
    // Made in memory, without a file. The source notices the new clip during the next frame, stops
    // the old sound and stays silent until Play is called again.
    s->clip = audio_->AddClip("long", Tone(2.0));
    engine_->RunFrame(0.02f);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_NEAR(SecondsUntil([&] { return !s->isPlaying(); }), 2.0, 0.021);
    EXPECT_EQ(audio_->playCounts().at("long"), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"), true);
    // No frame runs in this test, so starting and stopping have to happen within SetActive itself.
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioSourceTest, ClonesGetTheirOwnSoundAndDestroyFreesIt) {
    AudioSource* s = Source(AudioClip::Load("Sounds/beep"));
    s->volume = 0.5f;
    GameObject* copy = Instantiate(*s->gameObject());
    AudioSource* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, s->clip);
    EXPECT_FLOAT_EQ(c->volume, 0.5f);
    // The copy shares the clip but has a sound of its own in the audio system, so playing one
    // leaves the other silent.
    EXPECT_EQ(audio_->audio().sourceCount(), 2u);
    c->Play();
    EXPECT_TRUE(c->isPlaying());
    EXPECT_FALSE(s->isPlaying());
    DestroyImmediate(copy);
    // The sound is freed along with the component, before another frame runs.
    EXPECT_EQ(audio_->audio().sourceCount(), 1u);
    engine_->RunFrame(0.02f);  // the subsystem drops the destroyed source without touching it
}

TEST_F(AudioSourceTest, PrefabFieldsNameTheClipByPath) {
    std::string why;
    GameObject* prefab = Resources::PrefabFromJson(
        R"({"name":"Speaker","components":[{"type":"AudioSource","clip":{"path":"Sounds/beep"},"volume":0.25,"loop":true,"playOnAwake":true}]})",
        "test", &why);
    ASSERT_NE(prefab, nullptr) << why;
    GameObject* g = Instantiate(*prefab);
    AudioSource* s = g->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip.name(), "beep");
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_TRUE(s->isPlaying());  // playOnAwake with a looping clip
    // Two seconds are four passes of the 0.5 s clip, so it can only still be playing if "loop" was
    // read from the prefab.
    engine_->RunFrames(100, 0.02f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndTheDumpCountsPlays) {
    // A default AudioClip stands for no clip: Play logs a warning and leaves the source stopped,
    // with no crash.
    AudioSource* empty = Source(AudioClip{});
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(Log::Contains("has no clip to play"));
    Source(AudioClip::Load("Sounds/beep"))->Play();
    const Json dump = engine_->Dump();
    ASSERT_TRUE(dump.contains("audio"));
    EXPECT_EQ(dump["audio"]["backend"], "silent");
    EXPECT_EQ(dump["audio"]["plays"]["beep"], 1);
}

TEST(AudioSourceWithoutAudio, StaysSilentWithOneWarning) {
    const bool was = Log::SetMuted(true);
    Log::ClearLines();
    {
        std::random_device rd;
        const fs::path data =
            fs::temp_directory_path() / ("sf-audio-none-" + std::to_string(rd()) + std::to_string(rd()));
        EngineDesc desc;
        desc.dataDir = data.string();
        // InstallAudio is not called for this engine, so sources and clips find no audio system to
        // work with.
        Engine engine(desc);
        GameObject* g = GameObject::Create("mute");
        auto* s = g->AddComponent<AudioSource>();
        s->Play();
        s->Play();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(AudioClip::Load("Sounds/eff_hit"));
        // The source also has to get through ordinary frames without an audio system.
        engine.RunFrames(3);
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Two Play calls and a clip load went before, and together they may log this line only once.
    EXPECT_EQ(Log::Count("without an audio subsystem; silent"), 1);
    Log::SetMuted(was);
}

}  // namespace
}  // namespace eng
