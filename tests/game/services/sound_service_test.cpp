// The sound service as the service scene builds it: the shipped clips, the registration of effect clips
// by name, and the calls the play core makes.
#include "game/services/sound_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/core/service_hooks.h"
#include "game/services/sound_player.h"
#include "sound_fixture.h"
#include "support/temp_dir.h"

using Container::Sound::SoundObject;
using Container::Sound::SoundServiceDesc;

namespace {

using SoundServiceTest = SoundEngineTest;

// Uses the default descriptor, so the test pins what ships: an effect clip for each of the two
// types, one reusable sound object and looping music. The log check stands last so that it covers
// both the build and a played sound.
TEST_F(SoundServiceTest, BuildsTheServiceWithTheShippedClipsAndStartsTheMusic) {
    eng::GameObject* root = Container::Sound::BuildSoundService();
    auto* player = root->GetComponent<SoundPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SoundPlayer::Instance, player);

    // Registration files clips by name, so each clip must carry the name of the type it is found
    // under; two swapped clips would pass the length check but not this one. The ASSERT ends the
    // test before an empty clip is asked for its name.
    for (SoundType type : {SoundType::eff_move, SoundType::eff_hit}) {
        const eng::AudioClip clip = player->GetSoundClip(type);
        ASSERT_TRUE(clip) << Container::Sound::ToString(type);
        EXPECT_EQ(clip.name(), Container::Sound::ToString(type));
        EXPECT_GT(clip.length(), 0.0f);
    }
    EXPECT_FALSE(player->GetSoundClip(SoundType::None));

    SoundObject* basic = player->audio_basic.Get();
    ASSERT_NE(basic, nullptr);
    EXPECT_FALSE(basic->isDestroyWhenPlayEnd) << "the reusable object must survive its sounds";
    // One object right after the build is the baseline for ThePlayCoreCallsReachTheService, where
    // an overlapping sound raises the count to 2.
    ASSERT_EQ(player->list_Sound.size(), 1u);
    EXPECT_EQ(player->list_Sound[0], player->audio_basic);

    eng::AudioSource* bgm = player->audio_bgm.Get();
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->clip.name(), "bgm_main");
    EXPECT_TRUE(player->IsBgmPlaying());
    EXPECT_TRUE(bgm->loop);
    EXPECT_FLOAT_EQ(bgm->volume, SoundPlayer::BGM_VOLUME);

    player->PlaySound(SoundType::eff_hit);
    EXPECT_TRUE(player->IsPlaying(player->GetSoundClip(SoundType::eff_hit)));
    // The message takes the first log line, which is valid because gtest evaluates streamed
    // operands only when the check fails, that is, when there is at least one line.
    EXPECT_TRUE(eng::Log::Lines().empty()) << eng::Log::Lines().front().text;
}

// The builder runs as part of an asynchronous load, so Instance is still null straight after the
// request and is set once the load reports done. Unloading the scene has to clear Instance again.
TEST_F(SoundServiceTest, RegistersWhenItsSceneHasLoaded) {
    eng::SceneManager::Register("SoundServiceScene",
                                [](eng::Scene&) { Container::Sound::BuildSoundService(); });
    eng::AsyncOp load = eng::SceneManager::LoadSceneAsync("SoundServiceScene");
    EXPECT_EQ(SoundPlayer::Instance, nullptr);
    ASSERT_TRUE(engine->RunUntil([&] { return load->isDone(); }, 5.0f, kDt));
    ASSERT_NE(SoundPlayer::Instance, nullptr);
    EXPECT_TRUE(SoundPlayer::Instance->GetSoundClip(SoundType::eff_hit));
    EXPECT_TRUE(SoundPlayer::Instance->IsBgmPlaying());

    eng::SceneManager::UnloadSceneAsync("SoundServiceScene");
    // Unloading is asynchronous too, so it gets a few frames before Instance is checked.
    Frames(3);
    EXPECT_EQ(SoundPlayer::Instance, nullptr);
}

TEST_F(SoundServiceTest, MusicCanBeLeftOff) {
    SoundServiceDesc desc;
    desc.playMusic = false;
    auto* player = Container::Sound::BuildSoundService(desc)->GetComponent<SoundPlayer>();
    // Frames run before the check so that music started late, after the build had returned, would
    // be noticed as well.
    Frames(2);
    EXPECT_FALSE(player->IsBgmPlaying());
}

// One row of the registration table. The expected types form a set, so a row says which types end
// up registered but not in what order.
struct RegistrationCase {
    const char* name;
    std::vector<std::string> clips;  ///< resource paths, in order
    std::set<SoundType> registered;  ///< what must be registered afterwards
    bool reportsError;
    // gtest finds this by argument-dependent lookup and prints the case's name for the parameter
    // instead of its raw bytes.
    friend void PrintTo(const RegistrationCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter. The sound fixture already is a gtest Test, and
// TestWithParam would bring in a second Test base.
class SoundRegistrationTest : public SoundEngineTest, public ::testing::WithParamInterface<RegistrationCase> {
  protected:
    void SetUp() override {
        SoundEngineTest::SetUp();
        // Every case gets the same clips and picks from them by path. Reg/not_there is left out on
        // purpose for the missing clip case, and Other/eff_move ends in the same name as
        // Reg/eff_move so that two clips claim one type.
        for (const char* path : {"Reg/eff_move", "Reg/eff_hit", "Reg/Eff_Hit", "Reg/bogus", "Other/eff_move"})
            MakeClip(path, 0.25f);
    }
};

// The type comes from the last part of the path: "Reg/eff_move" registers eff_move, while
// "Reg/bogus" matches no type and is reported.
TEST_P(SoundRegistrationTest, RegistersEveryGoodClipByNameAndReportsTheBadOnes) {
    const RegistrationCase& c = GetParam();
    SoundServiceDesc desc;
    desc.effectClips = c.clips;
    // Music is taken out so that an error line in the log points at the effect clips.
    desc.musicClip.clear();
    auto* player = Container::Sound::BuildSoundService(desc)->GetComponent<SoundPlayer>();

    std::set<SoundType> got;
    for (const auto& [type, clip] : player->dic_EffectSound) got.insert(type);
    EXPECT_EQ(got, c.registered);
    for (SoundType t : c.registered) EXPECT_EQ(player->GetSoundClip(t).name(), Container::Sound::ToString(t));
    bool error = false;
    // One line at Error level is enough to set the flag, and lines at other levels do not count,
    // so "Both" must build without a single error.
    for (const auto& line : eng::Log::Lines()) error |= line.level == eng::LogLevel::Error;
    EXPECT_EQ(error, c.reportsError);
}

// In each of the four failing cases a good clip follows the bad one, so a registration that
// stopped at the first bad clip would miss a type and fail.
INSTANTIATE_TEST_SUITE_P(Cases, SoundRegistrationTest,
                         ::testing::Values(RegistrationCase{"Both",
                                                            {"Reg/eff_move", "Reg/eff_hit"},
                                                            {SoundType::eff_move, SoundType::eff_hit},
                                                            false},
                                           RegistrationCase{"UnknownNameIsSkipped",
                                                            {"Reg/eff_move", "Reg/bogus", "Reg/eff_hit"},
                                                            {SoundType::eff_move, SoundType::eff_hit},
                                                            true},
                                           RegistrationCase{"NamesAreCaseSensitive",
                                                            {"Reg/Eff_Hit", "Reg/eff_move"},
                                                            {SoundType::eff_move},
                                                            true},
                                           RegistrationCase{"SecondClipOfATypeIsSkipped",
                                                            {"Reg/eff_move", "Other/eff_move", "Reg/eff_hit"},
                                                            {SoundType::eff_move, SoundType::eff_hit},
                                                            true},
                                           RegistrationCase{"MissingClipIsSkipped",
                                                            {"Reg/eff_hit", "Reg/not_there", "Reg/eff_move"},
                                                            {SoundType::eff_hit, SoundType::eff_move},
                                                            true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped clips from files, one of them damaged: only that one is lost, and it is named.
TEST_F(SoundServiceTest, ADamagedSoundFileSilencesOnlyItself) {
    sftest::TempDir res;
    std::filesystem::create_directories(res.path / "Sounds");
    std::ofstream(res.path / "Sounds" / "eff_move.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    // The engine below reads from this folder instead of the shipped one, so the good clip has to
    // be copied in.
    std::filesystem::copy_file(STONEFLICK_SOURCE_DIR "/resources/Sounds/eff_hit.wav",
                               res.path / "Sounds" / "eff_hit.wav");
    // The old engine goes first: make_unique alone would construct the new one while the old one
    // was still alive. The audio pointer is then set again, since it referred to the old engine's
    // audio.
    engine.reset();
    eng::EngineDesc d;
    d.resourceDir = res.str();
    engine = std::make_unique<eng::Engine>(d);
    audio = &eng::InstallAudio(*engine, eng::AudioDesc{.backend = eng::AudioBackendKind::Silent});

    SoundServiceDesc desc;
    desc.musicClip.clear();
    auto* player = Container::Sound::BuildSoundService(desc)->GetComponent<SoundPlayer>();
    EXPECT_FALSE(player->GetSoundClip(SoundType::eff_move));
    ASSERT_TRUE(player->GetSoundClip(SoundType::eff_hit)) << "a good clip after a bad one is registered";
    // effectClips keeps its default here, and eff_move is the first entry, hence index 0.
    EXPECT_TRUE(eng::Log::Contains("effect clip 0 is missing; it is skipped"));
    player->PlaySound(SoundType::eff_hit);
    EXPECT_TRUE(player->IsPlaying(player->GetSoundClip(SoundType::eff_hit)));
}

// Only eff_move is registered, so looking up eff_hit yields an empty clip; PlaySound logs that and
// starts nothing.
TEST_F(SoundServiceTest, AnUnregisteredTypeIsReportedAsAnAbsentClip) {
    SoundServiceDesc desc;
    MakeClip("Only/eff_move", 0.25f);
    desc.effectClips = {"Only/eff_move"};
    desc.musicClip.clear();
    auto* player = Container::Sound::BuildSoundService(desc)->GetComponent<SoundPlayer>();
    player->PlaySound(SoundType::eff_hit);
    EXPECT_TRUE(eng::Log::Contains("Sound Clip is Null"));
    EXPECT_FALSE(player->IsPlaying());
}

// The play core reaches the service through its hooks: the shot's eff_move and a stone's hit clip by name.
TEST_F(SoundServiceTest, ThePlayCoreCallsReachTheService) {
    SoundServiceDesc desc;
    desc.playMusic = false;
    auto* player = Container::Sound::BuildSoundService(desc)->GetComponent<SoundPlayer>();
    // Both clips are fetched up front so that the checks ask about one particular clip, not just
    // whether something sounds.
    const eng::AudioClip move = player->GetSoundClip(SoundType::eff_move);
    const eng::AudioClip hit = player->GetSoundClip(SoundType::eff_hit);

    CoreServiceHooks::Get().PlayMoveEffect();
    EXPECT_TRUE(player->IsPlaying(move));
    CoreServiceHooks::Get().PlayHitClip("eff_hit");
    EXPECT_TRUE(player->IsPlaying(hit));
    // No frame passes between the two calls, so the reusable object is still busy with eff_move
    // and the hit needs a second object: 1 becomes 2.
    EXPECT_EQ(player->list_Sound.size(), 2u) << "the hit overlaps the shot's swish";

    // "clack" names no SoundType. The call ends in the same report as an unregistered type, and
    // the count stays at 2 because no object is made for it.
    CoreServiceHooks::Get().PlayHitClip("clack");
    EXPECT_TRUE(eng::Log::Contains("Sound Clip is Null"));
    EXPECT_EQ(player->list_Sound.size(), 2u);
}

// Without a player the hooks return silently. That differs from a missing clip, which is logged,
// so here the log must stay empty.
TEST_F(SoundServiceTest, ThePlayCoreCallsAreSkippedWithoutTheService) {
    ASSERT_EQ(SoundPlayer::Instance, nullptr);
    CoreServiceHooks::Get().PlayMoveEffect();
    CoreServiceHooks::Get().PlayHitClip("eff_hit");
    EXPECT_TRUE(eng::Log::Lines().empty());
}

}  // namespace
