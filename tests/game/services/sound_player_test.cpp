// The sound service on the silent backend: which object a sound plays on, how created objects leave,
// stopping, pausing, the routine that waits for a clip, and the music channel.
#include "game/services/sound_player.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/services/sound_service.h"
#include "sound_fixture.h"

using Container::Sound::SoundObject;
using Container::Sound::SoundServiceDesc;

namespace {

// Owns routines in tests.
class SoundTestRoutineOwner : public eng::ComponentT<SoundTestRoutineOwner> {
    SF_COMPONENT(SoundTestRoutineOwner)
  public:
    // Stays at -1 until the awaited routine has finished; game time is not negative, so the sign
    // tells whether the caller has resumed.
    double resumedAt = -1;
    // The clip is taken by value because a coroutine keeps copies of its parameters across
    // suspension, whereas a reference could outlive the caller's argument. The player pointer is
    // used to create the inner routine and not touched after the wait.
    eng::Routine CoAwait(SoundPlayer* player, eng::AudioClip clip, float minWaitSec) {
        co_await player->CoPlaySound(clip, minWaitSec);
        resumedAt = eng::Time::time();
    }
};

// Builds a whole sound service around clips of 4, 8, 16 and 24 frames. A sound without delay needs
// one frame to start, so move ends in the 5th frame after PlaySound and hit in the 9th; most frame
// counts below come from these two numbers.
class SoundPlayerTest : public SoundEngineTest {
  protected:
    // The clips are made before the service because its description refers to them by path. Music
    // is off, so the channel stays silent until a test starts it.
    void SetUp() override {
        SoundEngineTest::SetUp();
        move = MakeClip("Test/eff_move", 0.5f);
        hit = MakeClip("Test/eff_hit", 1.0f);
        music = MakeClip("Test/music", 2.0f);
        other = MakeClip("Test/other_music", 3.0f);
        SoundServiceDesc desc;
        desc.effectClips = {"Test/eff_move", "Test/eff_hit"};
        desc.musicClip = "Test/music";
        desc.playMusic = false;
        eng::GameObject* root = Container::Sound::BuildSoundService(desc);
        player = root->GetComponent<SoundPlayer>();
        ASSERT_NE(player, nullptr);
        basic = player->audio_basic;
        ASSERT_TRUE(basic.IsValid());
    }

    // Returns a copy, so a list taken before a step does not change under the test.
    std::vector<eng::Handle<SoundObject>> List() const { return player->list_Sound; }
    /// The object created for the n-th overlapping sound (list entry n).
    eng::Handle<SoundObject> Entry(size_t n) const {
        // An index past the end gives an empty handle, so a missing entry fails an IsValid check
        // instead of reading outside the list.
        return n < player->list_Sound.size() ? player->list_Sound[n] : eng::Handle<SoundObject>();
    }
    // Counts objects in the hierarchy, not list entries. A destroyed voice leaves the list at
    // once, and tests run one more frame before they expect it to be gone from here.
    int CreatedChildren() const { return basic->transform().childCount(); }
    eng::AudioSource* Music() const { return player->audio_bgm.Get(); }

    eng::AudioClip move, hit, music, other;
    SoundPlayer* player = nullptr;
    eng::Handle<SoundObject> basic;
};

TEST_F(SoundPlayerTest, RegistersAsTheInstanceWhileItLives) {
    EXPECT_EQ(SoundPlayer::Instance, player);
    // DestroyImmediate takes effect within the call, so no frame is needed before checking that
    // the service has cleared its pointer.
    eng::DestroyImmediate(player->gameObject());
    EXPECT_EQ(SoundPlayer::Instance, nullptr);
}

// The basic object is in the list from the start, so the size stays 1. IsPlaying is true right
// after PlaySound, before the source has started, because it follows the play routine and not the
// source.
TEST_F(SoundPlayerTest, ASoundWhileNothingPlaysUsesTheBasicObjectAndLeavesItInPlace) {
    player->PlaySound(hit);
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(CreatedChildren(), 0);
    EXPECT_TRUE(basic->IsPlaying());
    EXPECT_TRUE(player->IsPlaying(hit));
    EXPECT_FALSE(player->IsPlaying(move));

    Frames(1);  // the zero delay ends with the next frame: the source starts
    EXPECT_TRUE(basic->Audio()->isPlaying());
    Frames(7);  // 7/8 s of the 1 s clip
    EXPECT_TRUE(basic->IsPlaying());
    Frames(1);
    EXPECT_FALSE(basic->IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
    // One further frame, so that a destruction put off to the end of the last one would show.
    Frames(1);
    ASSERT_TRUE(basic.IsValid()) << "the basic object is reused, never destroyed";
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0], basic);

    player->PlaySound(move);
    EXPECT_EQ(List().size(), 1u) << "an idle basic object is reused";
    EXPECT_EQ(CreatedChildren(), 0);
    EXPECT_TRUE(basic->Clip() == move);
}

// The basic object is taken by the first call even though its source has not started yet, so the
// second sound must get a child of its own. Both start in frame 1; the child ends in frame 5 and
// hit would go on to frame 9.
TEST_F(SoundPlayerTest, TwoSoundsInOneFrameOverlapOnAChildThatRemovesItselfWhenDone) {
    player->PlaySound(hit);   // 1 s, on the basic object
    player->PlaySound(move);  // 0.5 s, must overlap

    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0], basic);
    eng::Handle<SoundObject> child = Entry(1);
    ASSERT_TRUE(child.IsValid());
    EXPECT_EQ(child->gameObject()->name, "_Sound");
    EXPECT_EQ(child->transform().parent(), &basic->transform());
    EXPECT_TRUE(child->Clip() == move);
    EXPECT_TRUE(basic->Clip() == hit) << "the overlapping sound must not take the basic object's clip";
    ASSERT_NE(child->Audio(), nullptr) << "a created sound object brings its audio source";

    Frames(1);
    EXPECT_TRUE(basic->Audio()->isPlaying());
    EXPECT_TRUE(child->Audio()->isPlaying());
    Frames(3);  // the child's clip has played 3/8 s of 1/2 s
    ASSERT_TRUE(child.IsValid());
    EXPECT_EQ(List().size(), 2u);
    Frames(1);
    EXPECT_FALSE(child.IsValid()) << "a created object destroys itself when its clip has played";
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0], basic);
    EXPECT_TRUE(basic->IsPlaying()) << "the longer sound on the basic object goes on";
    Frames(1);
    EXPECT_EQ(CreatedChildren(), 0);
}

// The second call finds the basic object busy, so one listener belongs to the basic object and the
// other to a created one. Both clips last 4 frames and end together in the 5th. The child's
// listener must see a list of 1, with just the basic object left in it.
TEST_F(SoundPlayerTest, FinishListenersAreCalledOnceWhenTheClipHasPlayedAndTheCreatedObjectHasLeftTheList) {
    int basicDone = 0, childDone = 0;
    // A size the list cannot have here, so the check fails if the listener was not run.
    size_t listSizeSeenByChildListener = 99;
    player->PlaySound(move, [&] { ++basicDone; });
    player->PlaySound(move, 1.0f, [&] {
        ++childDone;
        listSizeSeenByChildListener = player->list_Sound.size();
    });
    Frames(4);
    EXPECT_EQ(basicDone, 0);
    EXPECT_EQ(childDone, 0);
    Frames(1);
    EXPECT_EQ(basicDone, 1);
    EXPECT_EQ(childDone, 1);
    EXPECT_EQ(listSizeSeenByChildListener, 1u) << "the object leaves the list before its listener runs";
    // Long enough for two more passes of the clip, so a second call would be counted.
    Frames(10);
    EXPECT_EQ(basicDone, 1);
    EXPECT_EQ(childDone, 1);
}

// The delay of 0.5 s takes 4 frames and the source starts in the last of them. The clip adds 4
// more, so the listener runs in frame 8. A real delay therefore costs no extra start frame, unlike
// a delay of zero.
TEST_F(SoundPlayerTest, ADelayedSoundIsPlayingAtOnceButItsSourceStartsAfterTheDelay) {
    int done = 0;
    player->PlaySound(move, 0.7f, 0.5f, [&] { ++done; });
    EXPECT_TRUE(basic->IsPlaying());
    Frames(3);
    EXPECT_FALSE(basic->Audio()->isPlaying()) << "still in the delay";
    EXPECT_TRUE(player->IsPlaying(move));
    Frames(1);  // 0.5 s
    EXPECT_TRUE(basic->Audio()->isPlaying());
    EXPECT_FLOAT_EQ(basic->Audio()->volume, 0.7f);
    Frames(3);
    EXPECT_EQ(done, 0);
    Frames(1);  // delay + length
    EXPECT_EQ(done, 1);
}

// With the time scale at 0 the service counts as paused and leaves even an idle basic object
// alone. The waits run on game time: after 40 frozen frames the delay still needs its full 2
// frames, and the clip 4 after that.
TEST_F(SoundPlayerTest, ASoundStartedWhilePausedGetsItsOwnObjectAndItsWaitsStandStill) {
    eng::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(player->IsPause());
    player->PlaySound(move, 1.0f, 0.25f, nullptr);

    ASSERT_EQ(List().size(), 2u) << "paused: a new object although the basic one is idle";
    eng::Handle<SoundObject> child = Entry(1);
    EXPECT_FALSE(basic->IsPlaying());
    Frames(40);  // five seconds of real time
    ASSERT_TRUE(child.IsValid());
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_FALSE(child->Audio()->isPlaying()) << "the delay does not advance while paused";

    eng::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(player->IsPause());
    Frames(2);  // the 0.25 s delay
    ASSERT_TRUE(child.IsValid());
    EXPECT_TRUE(child->Audio()->isPlaying());
    Frames(3);
    EXPECT_TRUE(child.IsValid());
    Frames(1);  // delay + 0.5 s of game time
    EXPECT_FALSE(child.IsValid());
    EXPECT_EQ(List().size(), 1u);
}

// The pause falls in the middle of the clip: 1/8 s played before it, 2 frames more make 3/8 s, and
// the third reaches the full 1/2 s. A wait on real time would have ended during the 40 frozen
// frames.
TEST_F(SoundPlayerTest, ALengthWaitStandsStillWhileTheGameIsPaused) {
    player->PlaySound(move);
    Frames(2);  // started, 1/8 s played
    eng::Time::SetTimeScale(0.0f);
    Frames(40);
    EXPECT_TRUE(basic->IsPlaying());
    eng::Time::SetTimeScale(1.0f);
    Frames(2);
    EXPECT_TRUE(basic->IsPlaying());
    Frames(1);
    EXPECT_FALSE(basic->IsPlaying());
}

// Three voices: hit on the basic object, then two children with move. StopSound searches the list
// in order, so it takes the first child and leaves the second. A stopped child leaves the list and
// is destroyed, while the basic object stays in both respects.
TEST_F(SoundPlayerTest, StopSoundStopsTheFirstObjectWithTheClip) {
    int done = 0;
    EXPECT_FALSE(player->StopSound(hit)) << "no object has the clip yet";

    player->PlaySound(hit, [&] { ++done; });
    player->PlaySound(move, [&] { ++done; });
    player->PlaySound(move, [&] { ++done; });
    ASSERT_EQ(List().size(), 3u);
    eng::Handle<SoundObject> firstMove = Entry(1), secondMove = Entry(2);
    Frames(1);

    EXPECT_TRUE(player->StopSound(move));
    EXPECT_FALSE(firstMove.IsValid()) << "the first object with the clip is stopped and destroyed";
    EXPECT_TRUE(secondMove.IsValid());
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[1], secondMove);

    EXPECT_TRUE(player->StopSound(hit));
    ASSERT_TRUE(basic.IsValid()) << "stopping the basic object keeps it";
    EXPECT_FALSE(basic->IsPlaying());
    EXPECT_FALSE(basic->Audio()->isPlaying());
    ASSERT_EQ(List().size(), 2u) << "the basic object keeps its place in the list";
    EXPECT_EQ(List()[0], basic);

    // Runs past the end of all three clips. Had stopping also called listeners, the count would be
    // 3 instead of 1.
    Frames(20);
    EXPECT_EQ(done, 1) << "stopped sounds never call their listeners; only the second eff_move ended";
}

// The last flag makes the child ignore Stop. StopSound nevertheless returns true and takes it off
// the list, so the voice has to finish without the list: after 1 + 4 frames its listener runs and
// it destroys itself.
TEST_F(SoundPlayerTest, AStopDisabledSoundIgnoresStopButStopSoundStillDropsItFromTheList) {
    int done = 0;
    player->PlaySound(hit);
    player->PlaySound(move, 1.0f, 0.0f, false, false, [&] { ++done; });
    eng::Handle<SoundObject> child = Entry(1);
    Frames(1);

    child->Stop();
    ASSERT_TRUE(child.IsValid());
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(child->Audio()->isPlaying());

    EXPECT_TRUE(player->StopSound(move));
    EXPECT_EQ(List().size(), 1u);
    ASSERT_TRUE(child.IsValid()) << "the sound goes on by itself";
    EXPECT_TRUE(child->Audio()->isPlaying());
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(child.IsValid());
}

class SoundStopAllTest : public SoundPlayerTest, public ::testing::WithParamInterface<bool> {};

// One voice on the basic object and two on children, with music on its own channel. The children
// go, the basic object stays silent in its place, and the music stops only if includeBGM is set.
TEST_P(SoundStopAllTest, StopAllKeepsOnlyTheBasicObjectAndTouchesTheMusicOnlyWhenAsked) {
    const bool includeBGM = GetParam();
    player->PlayBGM(music);
    player->PlaySound(hit);
    player->PlaySound(move);
    player->PlaySound(hit);
    // Kept now because the list drops these entries when everything is stopped, after which Entry
    // could not find them.
    std::vector<eng::Handle<SoundObject>> created{Entry(1), Entry(2)};
    Frames(1);

    // The false case calls without an argument, which also pins the default: music is left alone
    // unless the caller asks.
    EXPECT_TRUE(includeBGM ? player->StopAllSound(true) : player->StopAllSound());
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0], basic);
    for (auto& c : created) EXPECT_FALSE(c.IsValid());
    ASSERT_TRUE(basic.IsValid());
    EXPECT_FALSE(basic->IsPlaying());
    EXPECT_FALSE(basic->Audio()->isPlaying());
    EXPECT_EQ(player->IsBgmPlaying(), !includeBGM);
    Frames(1);
    EXPECT_EQ(CreatedChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMusic, SoundStopAllTest, ::testing::Bool());

// The play routine times just one pass. In frame 5 it calls the listener and ends, while the
// source goes on looping. IsPlaying is then false although the sound can be heard, so the object
// must stay in the list for StopSound to find it by its clip.
TEST_F(SoundPlayerTest, ALoopingSoundReportsItsFirstPassAndCanStillBeStopped) {
    int passes = 0;
    player->PlaySound(hit);
    player->PlaySound(move, 1.0f, 0.0f, true, [&] { ++passes; });
    eng::Handle<SoundObject> looping = Entry(1);
    Frames(5);  // one pass of 0.5 s
    EXPECT_EQ(passes, 1);
    ASSERT_TRUE(looping.IsValid()) << "a looping object does not destroy itself";
    EXPECT_TRUE(looping->Audio()->isPlaying()) << "the clip keeps looping";
    EXPECT_FALSE(player->IsPlaying(move)) << "its play routine has ended";
    // Two more passes of 4 frames each, which must not be reported.
    Frames(8);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(looping->Audio()->isPlaying());

    EXPECT_TRUE(player->StopSound(move)) << "a looping sound must stay reachable";
    EXPECT_FALSE(looping.IsValid());
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(SoundPlayerTest, ALoopingSoundIsPausedAndStoppedWithAllTheOthers) {
    player->PlaySound(hit);
    player->PlaySound(move, 1.0f, 0.0f, true, nullptr);
    eng::Handle<SoundObject> looping = Entry(1);
    // The routine of the looping voice ended in frame 5, so the calls below act on a voice whose
    // IsPlaying is already false. A service that skipped such voices would leave the loop
    // sounding.
    Frames(6);
    player->PauseAllSound(false);
    EXPECT_FALSE(looping->Audio()->isPlaying());
    player->UnpauseAllSound(false);
    EXPECT_TRUE(looping->Audio()->isPlaying());
    player->StopAllSound();
    EXPECT_FALSE(looping.IsValid());
}

// After the first pass the basic object counts as idle although its source still loops, so the
// next sound takes it over and no child is made. The loop flag must be reset with the clip, or hit
// would repeat without end.
TEST_F(SoundPlayerTest, ALoopOnTheBasicObjectGivesWayToTheNextSound) {
    player->PlaySound(move, 1.0f, 0.0f, true, nullptr);
    Frames(6);
    EXPECT_TRUE(basic->Audio()->isPlaying());
    EXPECT_FALSE(player->IsPlaying());
    player->PlaySound(hit);
    EXPECT_EQ(List().size(), 1u);
    Frames(1);
    EXPECT_TRUE(basic->Audio()->clip == hit);
    EXPECT_FALSE(basic->Audio()->loop);
}

class SoundPauseAllTest : public SoundPlayerTest, public ::testing::WithParamInterface<bool> {};

// Effects are paused in both cases and the music just when includeBGM is set. The same flag goes
// to both calls, so the music must be playing at the end either way: resumed in one case,
// undisturbed in the other.
TEST_P(SoundPauseAllTest, PauseAllPausesEveryEffectAndTheMusicOnlyWhenAsked) {
    const bool includeBGM = GetParam();
    player->PlayBGM(music);
    player->PlaySound(hit);
    player->PlaySound(move);
    eng::Handle<SoundObject> child = Entry(1);
    // Gives both sources a position beyond zero, so that resuming can be told apart from starting
    // again.
    Frames(2);
    const float childTime = child->Audio()->time();

    player->PauseAllSound(includeBGM);
    EXPECT_TRUE(eng::Log::Contains("Pause All Sound"));
    EXPECT_FALSE(basic->Audio()->isPlaying());
    EXPECT_FALSE(child->Audio()->isPlaying());
    EXPECT_EQ(player->IsBgmPlaying(), !includeBGM);

    player->UnpauseAllSound(includeBGM);
    EXPECT_TRUE(basic->Audio()->isPlaying());
    EXPECT_TRUE(child->Audio()->isPlaying());
    EXPECT_FLOAT_EQ(child->Audio()->time(), childTime) << "resumed where it was";
    EXPECT_TRUE(player->IsBgmPlaying());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMusic, SoundPauseAllTest, ::testing::Bool());

// One combination of clip and minimum wait. expectedEnd is the larger of the two lengths, or the
// minimum alone when there is no clip.
struct CoPlayCase {
    const char* name;
    bool withClip;
    float minWaitSec;
    double expectedEnd;  ///< game seconds after the start
    friend void PrintTo(const CoPlayCase& c, std::ostream* os) { *os << c.name; }
};

class SoundCoPlayTest : public SoundPlayerTest, public ::testing::WithParamInterface<CoPlayCase> {};

// Polls once per frame and notes the game time at which the routine is first found finished. No
// frame runs before the start, so the clock reading equals the time waited.
TEST_P(SoundCoPlayTest, WaitsForTheLongerOfTheClipAndTheMinimum) {
    const CoPlayCase& c = GetParam();
    auto* owner = eng::GameObject::Create("Caller")->AddComponent<SoundTestRoutineOwner>();
    const eng::AudioClip clip = c.withClip ? hit : eng::AudioClip{};  // hit lasts 1 s
    eng::RoutineHandle routine = owner->StartCoroutine(player->CoPlaySound(clip, c.minWaitSec));

    // Checked before any frame, so StartCoroutine must run the routine up to its first wait at
    // once and start the sound there.
    EXPECT_EQ(player->IsPlaying(hit), c.withClip);
    EXPECT_EQ(eng::Log::Contains("Sound Clip is Null"), !c.withClip);
    double endedAt = -1;
    // The limit of 40 frames is 5 s, beyond the longest case of 2 s. A routine that hangs leaves
    // endedAt at -1 and fails the comparison instead of blocking the run.
    for (int i = 0; i < 40 && endedAt < 0; ++i) {
        Frames(1);
        if (!routine.IsRunning()) endedAt = Now();
    }
    // An exact comparison works because the clock advances in steps of 1/8 s, which add up without
    // rounding.
    EXPECT_DOUBLE_EQ(endedAt, c.expectedEnd);
}

// With the 1 s clip, minimums of 0.25 and 2.0 end at 1.0 and 2.0. Without a clip the routine still
// waits its 0.5 s, so a caller keeps its timing when the sound is absent.
INSTANTIATE_TEST_SUITE_P(Cases, SoundCoPlayTest,
                         ::testing::Values(CoPlayCase{"ClipLongerThanMinimum", true, 0.25f, 1.0},
                                           CoPlayCase{"MinimumLongerThanClip", true, 2.0f, 2.0},
                                           CoPlayCase{"NoClip", false, 0.5f, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three frames are 0.375 s, short of the 0.5 s clip, so the caller must still be waiting. The next
// three reach 0.75 s; the loose lower bound allows a frame for handing control back to the caller.
TEST_F(SoundPlayerTest, CoPlaySoundCanBeAwaitedFromAnotherRoutine) {
    auto* owner = eng::GameObject::Create("Caller")->AddComponent<SoundTestRoutineOwner>();
    owner->StartCoroutine(owner->CoAwait(player, move, 0.0f));
    EXPECT_TRUE(player->IsPlaying(move));
    Frames(3);
    EXPECT_LT(owner->resumedAt, 0);
    Frames(3);
    EXPECT_GE(owner->resumedAt, 0.5);
}

// The routine runs on the caller's object, so destroying the service does not end it. It wakes
// after 1 s with the player gone and must finish without using it; 10 frames are 1.25 s, enough to
// get there.
TEST_F(SoundPlayerTest, CoPlaySoundOutlivingTheServiceEndsQuietly) {
    auto* owner = eng::GameObject::Create("Caller")->AddComponent<SoundTestRoutineOwner>();
    eng::RoutineHandle routine = owner->StartCoroutine(player->CoPlaySound(hit, 0.0f));
    eng::DestroyImmediate(player->gameObject());
    Frames(10);
    EXPECT_FALSE(routine.IsRunning());
}

// The clip is checked before a voice is chosen: the list stays at the basic object alone and
// nothing counts as playing.
TEST_F(SoundPlayerTest, AnAbsentClipIsReportedAndPlaysNothing) {
    player->PlaySound(eng::AudioClip{});
    EXPECT_TRUE(eng::Log::Contains("Sound Clip is Null"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(List().size(), 1u);
}

struct ByTypeCase {
    const char* name;
    SoundType type;
    bool expectPlay;
    friend void PrintTo(const ByTypeCase& c, std::ostream* os) { *os << c.name; }
};

class SoundByTypeTest : public SoundPlayerTest, public ::testing::WithParamInterface<ByTypeCase> {};

TEST_P(SoundByTypeTest, PlaysTheRegisteredClipOfTheType) {
    const ByTypeCase& c = GetParam();
    // Removes what building the service logged, since the last check demands an empty log.
    eng::Log::ClearLines();
    player->PlaySound(c.type);
    EXPECT_EQ(player->IsPlaying(), c.expectPlay);
    if (c.expectPlay) {
        EXPECT_TRUE(basic->Clip() == player->GetSoundClip(c.type));
    }
    // SoundType::None must be silent in the log too, unlike an empty clip. The message after << is
    // evaluated just on failure, when the log has a line, so front() is not called on an empty
    // list.
    EXPECT_TRUE(eng::Log::Lines().empty()) << eng::Log::Lines().front().text;
}

INSTANTIATE_TEST_SUITE_P(Types, SoundByTypeTest,
                         ::testing::Values(ByTypeCase{"None", SoundType::None, false},
                                           ByTypeCase{"Move", SoundType::eff_move, true},
                                           ByTypeCase{"Hit", SoundType::eff_hit, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The type of the second argument picks the overload: a float sets the volume, a bool says whether
// Stop is allowed. Each call must leave the other setting at its default, which is stoppable for
// the first and volume 1 for the second. The second sound lands on a child because hit still holds
// the basic object.
TEST_F(SoundPlayerTest, TypeOverloadsPassVolumeAndStopFlag) {
    player->PlaySound(SoundType::eff_hit, 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(basic->Audio()->volume, 0.25f);
    EXPECT_TRUE(basic->isStopEnable);

    player->PlaySound(SoundType::eff_move, false);
    eng::Handle<SoundObject> child = Entry(1);
    ASSERT_TRUE(child.IsValid());
    EXPECT_FALSE(child->isStopEnable);
    Frames(1);
    EXPECT_FLOAT_EQ(child->Audio()->volume, 1.0f);
}

// Takes the one music channel through its states in order: refused empty clip, start with default
// volume and loop, replacement, pause, resume and stop. Each step relies on the state left by the
// one before.
TEST_F(SoundPlayerTest, MusicReplacesAndRestarts) {
    player->PlayBGM(eng::AudioClip{});
    EXPECT_TRUE(eng::Log::Contains("BGM clip is null"));
    EXPECT_FALSE(player->IsBgmPlaying());

    player->PlayBGM(music);
    EXPECT_TRUE(player->IsBgmPlaying());
    EXPECT_FLOAT_EQ(Music()->volume, SoundPlayer::BGM_VOLUME);
    EXPECT_TRUE(Music()->loop);
    // One second into the 2 s clip, so the position near zero after the next PlayBGM proves a
    // restart and not a carried-over time.
    Frames(8);
    EXPECT_NEAR(Music()->time(), 1.0f, 1e-3f);

    player->PlayBGM(other, 0.8f, false);
    EXPECT_TRUE(player->IsBgmPlaying());
    EXPECT_TRUE(Music()->clip == other);
    EXPECT_FLOAT_EQ(Music()->volume, 0.8f);
    EXPECT_FALSE(Music()->loop);
    EXPECT_NEAR(Music()->time(), 0.0f, 1e-3f) << "restarted from the beginning";

    player->PauseBGM();
    Frames(4);
    EXPECT_FALSE(player->IsBgmPlaying());
    // Read after four paused frames and compared straight after resuming, with no frame between,
    // so any rewind or jump made by UnpausBGM itself would show.
    const float pausedAt = Music()->time();
    player->UnpausBGM();
    EXPECT_TRUE(player->IsBgmPlaying());
    EXPECT_FLOAT_EQ(Music()->time(), pausedAt);

    player->StopBGM();
    EXPECT_FALSE(player->IsBgmPlaying());
}

// Resuming a channel that has had no music must not start it. The two frames catch a start that
// would show up late.
TEST_F(SoundPlayerTest, PauseBgmWithoutMusicLeavesTheChannelStopped) {
    player->PauseBGM();
    player->UnpausBGM();
    EXPECT_FALSE(player->IsBgmPlaying());
    Frames(2);
    EXPECT_FALSE(player->IsBgmPlaying());
}

// With the basic object gone its list entry must go too, so the size of 1 counts just the new
// voice. That voice is parented to the service itself, and after its 5 frames it leaves the list
// empty.
TEST_F(SoundPlayerTest, WithoutABasicObjectEverySoundGetsAnObjectOfItsOwnUnderTheService) {
    eng::DestroyImmediate(basic->gameObject());
    player->PlaySound(move);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0]->transform().parent(), &player->transform());
    Frames(6);
    EXPECT_TRUE(List().empty());
}

}  // namespace
