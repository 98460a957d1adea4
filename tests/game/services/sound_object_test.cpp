// One effect voice on its own: its audio source, its play routine, Stop and self-destruction.
#include "game/services/sound_object.h"

#include <gtest/gtest.h>

#include <ostream>

#include "sound_fixture.h"

using Container::Sound::SoundObject;

namespace {

// Plays a one-second clip on a single voice. With zero delay the source starts in the first frame
// after Play and the clip takes 8 frames of 1/8 s, so the play routine ends in the 9th frame; the
// frame counts in these tests follow from that.
class SoundObjectTest : public SoundEngineTest {
  protected:
    // The base set-up has to come first, since MakeClip adds the clip to the audio system created
    // there.
    void SetUp() override {
        SoundEngineTest::SetUp();
        clip = MakeClip("Test/one_second", 1.0f);
    }
    // Builds a voice that holds the clip but is not playing. With destroyWhenDone set, the
    // returned pointer goes stale once the voice ends, so tests that look at it afterwards keep a
    // Handle.
    SoundObject* NewSound(bool destroyWhenDone = true) {
        SoundObject* s = SoundObject::AddTo(*eng::GameObject::Create("Voice"));
        s->isDestroyWhenPlayEnd = destroyWhenDone;
        s->SetClip(clip);
        return s;
    }
    eng::AudioClip clip;
};

// Covers three ways to get a voice: on a bare object, on one that already has a source, which must
// be reused and not doubled, and through AddTo.
TEST_F(SoundObjectTest, ComesWithAnAudioSourceThatDoesNotStartByItself) {
    eng::GameObject* bare = eng::GameObject::Create("Bare");
    auto* added = bare->AddComponent<SoundObject>();
    ASSERT_NE(added->Audio(), nullptr) << "adding a SoundObject adds its audio source";
    EXPECT_EQ(added->Audio()->gameObject(), bare);

    eng::GameObject* withSource = eng::GameObject::Create("WithSource");
    auto* own = withSource->AddComponent<eng::AudioSource>();
    auto* taken = withSource->AddComponent<SoundObject>();
    EXPECT_EQ(taken->Audio(), own) << "the object's own source is taken";
    EXPECT_EQ(withSource->GetComponents<eng::AudioSource>().size(), 1u);

    SoundObject* made = NewSound();
    EXPECT_FALSE(made->Audio()->playOnAwake);
    // Switching the object off, giving the source a clip and switching it on again is the moment
    // at which playOnAwake would start it, so silence here proves the flag has its effect.
    made->gameObject()->SetActive(false);
    made->Audio()->clip = clip;
    made->gameObject()->SetActive(true);
    EXPECT_FALSE(made->Audio()->isPlaying());
}

// Crosses the two ways a play can end, by itself or by Stop, with the flag that decides whether
// the object goes too.
struct EndCase {
    const char* name;
    bool destroyWhenDone;
    bool endByStop;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class SoundObjectEndTest : public SoundObjectTest, public ::testing::WithParamInterface<EndCase> {};

// The flag alone decides whether the object survives, however the play ends. The listener depends
// on the way it ended: it runs once after a full play and not at all after Stop.
TEST_P(SoundObjectEndTest, DestroysItsObjectAtTheEndOnlyWhenToldTo) {
    const EndCase& c = GetParam();
    int done = 0;
    SoundObject* s = NewSound(c.destroyWhenDone);
    eng::Handle<SoundObject> h(s);
    s->Play(1.0f, 0.0f, false, true, [&] { ++done; });
    Frames(2);
    if (c.endByStop) {
        s->Stop();
        EXPECT_FALSE(s->IsPlaying());
    } else {
        // Together with the 2 frames above this makes 10, one more than the 9 a full play takes.
        Frames(8);
    }
    EXPECT_EQ(h.IsValid(), !c.destroyWhenDone);
    EXPECT_EQ(done, c.endByStop ? 0 : 1);
    if (h.IsValid()) {
        EXPECT_FALSE(h->IsPlaying());
        EXPECT_FALSE(h->Audio()->isPlaying());
    }
    // A routine that survived Stop would have ended in the 9th frame; by now 12 or more have run,
    // so a late call to the listener would show.
    Frames(10);
    EXPECT_EQ(done, c.endByStop ? 0 : 1) << "a stopped routine never reports an end";
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundObjectEndTest,
                         ::testing::Values(EndCase{"PlayedOutAndDestroyed", true, false},
                                           EndCase{"PlayedOutAndKept", false, false},
                                           EndCase{"StoppedAndDestroyed", true, true},
                                           EndCase{"StoppedAndKept", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fourth argument of Play switches stopping off. The voice was made to destroy itself at its
// end, so a valid handle shows that Stop did not take the ending path either.
TEST_F(SoundObjectTest, StopDoesNothingWhenStoppingIsDisabled) {
    SoundObject* s = NewSound();
    eng::Handle<SoundObject> h(s);
    s->Play(1.0f, 0.0f, false, false, nullptr);
    Frames(1);
    s->Stop();
    ASSERT_TRUE(h.IsValid());
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->Audio()->isPlaying());
}

// Without a source there is nothing to time, so Play must log, leave IsPlaying false and start no
// wait. The 12 frames outlast the 9 of a normal play, which would expose a listener called anyway.
TEST_F(SoundObjectTest, ASoundWithoutSourceIsReportedAndNeverClaimsToPlay) {
    SoundObject* s = NewSound();
    eng::Destroy(s->Audio());
    Frames(1);
    ASSERT_EQ(s->Audio(), nullptr);
    int done = 0;
    s->Play(1.0f, 0.0f, false, true, [&] { ++done; });
    EXPECT_TRUE(eng::Log::Contains("Audio Source is Null"));
    EXPECT_FALSE(s->IsPlaying());
    Frames(12);
    EXPECT_EQ(done, 0);
}

// The second Play comes after 4 frames. A wait left over from the first would end 5 frames later,
// inside the next 8. The listeners add 1 and 10, so the sum tells which ran: 10 means just the
// second, 11 would mean both.
TEST_F(SoundObjectTest, PlayingAgainRestartsTheWaitInsteadOfEndingEarly) {
    int done = 0;
    SoundObject* s = NewSound(false);
    s->Play(1.0f, 0.0f, false, true, [&] { done += 1; });
    Frames(4);
    s->Play(1.0f, 0.0f, false, true, [&] { done += 10; });
    Frames(8);
    EXPECT_TRUE(s->IsPlaying()) << "the first play's timing must not end the second";
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(done, 10);
}

// After 3 frames the source has started and moved on. The two paused frames must leave its time
// unchanged, and unPause must make it play again without a new call to Play.
TEST_F(SoundObjectTest, PauseAndUnpauseHoldTheSourceWhereItWas) {
    SoundObject* s = NewSound();
    s->Play(1.0f, 0.0f, false, true, nullptr);
    Frames(3);
    s->Pause();
    const float at = s->Audio()->time();
    Frames(2);
    EXPECT_FALSE(s->Audio()->isPlaying());
    EXPECT_FLOAT_EQ(s->Audio()->time(), at);
    s->unPause();
    EXPECT_TRUE(s->Audio()->isPlaying());
}

}  // namespace
