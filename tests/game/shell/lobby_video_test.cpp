// The how-to-play panel and its video: prepared when the lobby opens, played on the button, stopped
// and hidden by the panel's button; a clip that cannot be played shows a message instead.
#include "boot_fixture.h"
#include "game/services/localization_keys.h"
#include "game/services/video_manager.h"

namespace shelltest {
namespace {

using Container::Video::VideoClipPlayer;
using Container::Video::VideoManager;

// The first test uses the real lobby; the others build a small panel by hand, which lets them pick
// a broken clip or leave the player out.
class LobbyVideoTest : public ShellTest {
  protected:
    /// A panel with a raw image and a message, and a manager on its own object.
    VideoManager* MakePanel(const char* clip) {
        // With a null clip no player is created and the manager's player reference stays empty.
        // The panel and the message start hidden, so a test that finds them shown knows the
        // manager did it.
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Canvas");
        eng::GameObject* root = eng::Ui::CreateElement("Panel", canvas, eng::Ui::Centered({600, 400}));
        auto* screen =
            eng::Ui::CreateElement("Screen", root, eng::Ui::Stretch())->AddComponent<eng::RawImage>();
        eng::Text* message = eng::Ui::CreateLabel("Message", root, eng::Ui::Stretch(), {.text = "?"});
        message->gameObject()->SetActive(false);
        root->SetActive(false);
        // The manager sits outside the panel, so hiding the panel does not switch off the object
        // that prepares and plays the video.
        eng::GameObject* g = eng::GameObject::Create("Video");
        VideoClipPlayer* player = nullptr;
        if (clip) {
            player = g->AddComponent<VideoClipPlayer>();
            player->clip = clip;
        }
        auto* v = g->AddComponent<VideoManager>();
        // The references are filled in after the component is added and before the next frame
        // runs, so callers get a manager that is fully wired.
        v->root = eng::Handle<eng::GameObject>(root);
        v->mScreen = eng::Handle<eng::RawImage>(screen);
        v->mVideoPlayer = eng::Handle<VideoClipPlayer>(player);
        v->txt_Message = eng::Handle<eng::Text>(message);
        return v;
    }
};

TEST_F(LobbyVideoTest, TheLobbysButtonShowsThePanelAndPlaysTheVideo) {
    LoadAndWait("Container");
    LoadAndWait("AlPvP_Robby");
    // Gives the preparation time to finish. The clip must then be ready but not yet playing, since
    // only the button starts it.
    Seconds(1);
    VideoManager* video = VideoManager::Instance();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->isPanelShown());
    VideoClipPlayer* player = video->mVideoPlayer.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->isPrepared()) << player->error();
    EXPECT_FALSE(player->isPlaying());

    TapOn(*Object("HowToPlay")->transform().Find("Button")->gameObject().GetComponent<eng::Button>());
    EXPECT_TRUE(video->isPanelShown());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(video->isShowingMessage());
    // The picture moves: frames keep coming.
    const uint64_t before = player->player().FrameVersion();
    Seconds(1);
    // More than ten new pictures in a second; a single still frame would not satisfy this.
    EXPECT_GT(player->player().FrameVersion(), before + 10);
    EXPECT_GT(player->player().Width(), 0);

    TapOn(*Object("CloseButton"));
    EXPECT_FALSE(video->isPanelShown());
    EXPECT_FALSE(player->isPlaying());
    // Again from the start.
    TapOn(*Object("HowToPlay")->transform().Find("Button")->gameObject().GetComponent<eng::Button>());
    EXPECT_TRUE(player->isPlaying());
    // The video ran for over a second before it was closed, so a time below 0.1 s shows that it
    // began again and did not resume.
    EXPECT_LT(player->player().Time(), 0.1);
}

TEST_F(LobbyVideoTest, AMissingClipShowsAMessageInThePanel) {
    VideoManager* video = MakePanel("Video/NoSuchClip");
    // The failure comes from the preparation, before the panel is opened; showing it afterwards
    // has to report that earlier result.
    Seconds(1);
    EXPECT_TRUE(video->mVideoPlayer->hasFailed());
    video->Show(true);
    Frames(1);
    EXPECT_TRUE(video->isPanelShown());
    EXPECT_TRUE(video->isShowingMessage());
    // No Container is loaded in this test, and the expected text is the key itself, in place of
    // the "?" the label started with.
    EXPECT_EQ(video->txt_Message->text, Container::Localization::Keys::VideoMissing);
    EXPECT_FALSE(video->mScreen->enabled());
    EXPECT_FALSE(video->mVideoPlayer->isPlaying());
    EXPECT_TRUE(eng::Log::Contains("VideoClipPlayer: video 'Video/NoSuchClip' not found"));
    // The preparation gave up instead of asking forever.
    EXPECT_EQ(engine->liveRoutineCount(), 0);
}

TEST_F(LobbyVideoTest, WithoutAPlayerNothingIsPreparedOrPlayed) {
    VideoManager* video = MakePanel(nullptr);
    Seconds(1);
    // A missing player is not an error: the panel still opens, without a message, and stopping and
    // hiding must cope with the empty reference.
    video->Show(true);
    Frames(1);
    EXPECT_TRUE(video->isPanelShown());
    EXPECT_FALSE(video->isShowingMessage());
    video->StopVideo();
    video->Hide();
    EXPECT_FALSE(video->isPanelShown());
    EXPECT_EQ(engine->liveRoutineCount(), 0);
}

TEST_F(LobbyVideoTest, StoppingReleasesTheTextureOnlyWhileAVideoPlays) {
    VideoManager* video = MakePanel("Video/HowToPlay");
    // Prepared but not playing is the state the first half needs, so the test waits for it, two
    // seconds at most.
    ASSERT_TRUE(RunUntil([&] { return video->mVideoPlayer->isPrepared(); }, 2));
    // A texture in use (as a renderer would have made it).
    const eng::TextureHandle shown{7, 1};
    // The handle is held in two places, the manager and the raw image. Both must keep it when
    // nothing plays, and both must be cleared when a playing video is stopped.
    video->screen = shown;
    video->mScreen->SetTexture(shown);
    video->StopVideo();  // nothing plays
    EXPECT_TRUE(video->screen == shown);
    EXPECT_TRUE(video->mScreen->texture.external == shown);

    video->Show(true);
    Frames(2);
    // Without a video really playing, the stop below would take the same path as the one above and
    // the null checks would mean nothing.
    ASSERT_TRUE(video->mVideoPlayer->isPlaying());
    video->StopVideo();
    EXPECT_FALSE(video->mVideoPlayer->isPlaying());
    EXPECT_TRUE(video->screen.IsNull());
    EXPECT_TRUE(video->mScreen->texture.external.IsNull());
}

}  // namespace
}  // namespace shelltest
