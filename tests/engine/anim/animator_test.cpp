// The animation controller: clips, the default clip, triggers and clip events, on the real engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/anim/anim.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/ui.h"

namespace animtest {
namespace {

using namespace eng;

// Runs the animation controller inside a real engine and reads back what it did to an object's
// position, scale, rotation, colour and opacity. AnimatorTest owns the engine, Make puts one clip
// on a new object beside an EventRecorder, and Frames moves time on. Starting a clip sets its
// first pose at once, while clip events wait for the frames that follow, so several tests check
// both before and after the first step. With kDt at 0.1 s, ten frames are one second of clip.
constexpr float kDt = 0.1f;

// Takes every event by name, with the clip time it arrived at.
class EventRecorder : public ComponentT<EventRecorder>, public AnimationEventReceiver {
    SF_COMPONENT(EventRecorder)
  public:
    struct Hit {
        std::string name;
        float clipTime;
    };
    std::vector<Hit> hits;
    void OnAnimationEvent(const std::string& name) override {
        // The animator has already stepped when this is called, so clipTime is the time after the
        // step and not the event's own time. The animator has to be on the same object as the
        // recorder.
        hits.push_back({name, gameObject()->GetComponent<Animator>()->time()});
    }
};

// Takes events through a registered method instead.
class Popup : public ComponentT<Popup> {
    // This is no AnimationEventReceiver, so an event reaches it only once
    // AnimationEvents::Register has tied a name to OnShown.
    SF_COMPONENT(Popup)
  public:
    int shown = 0;
    void OnShown() { ++shown; }
};

class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        dir_ = std::filesystem::temp_directory_path() / ("sf-anim-" + std::to_string(std::random_device{}()));
        engine_ = std::make_unique<Engine>(EngineDesc{.seed = 1, .dataDir = dir_.string()});
        InstallUi(*engine_);
    }
    ~AnimatorTest() override {
        // The engine goes before the folder it was given as its data directory. The error_code
        // overload keeps a failed delete from throwing out of the destructor.
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Frames(int n, float dt = kDt) { engine_->RunFrames(n, dt); }

    /// An object with an animator holding one clip: event "Half" at 0.5 s of a 1 s clip moving x 0 -> 10.
    Animator* Make(const std::string& name = "Thing", bool loop = false) {
        GameObject* g = GameObject::Create(name);
        recorder = g->AddComponent<EventRecorder>();
        auto* a = g->AddComponent<Animator>();
        AnimationClip clip;
        clip.name = "Move";
        clip.loop = loop;
        // Without an ease the keys are linear, so x is ten times the clip time: 0.3 s gives 3.
        clip.Key("position", 0, Vec4(0)).Key("position", 1, Vec4(10, 0, 0, 0)).Event(0.5f, "Half");
        // The animator keeps its own copy, which is why tests add more events through clips[0] and
        // not through this local clip.
        a->AddClip(clip);
        return a;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    // Set by Make to the recorder of the newest object, and null until then.
    EventRecorder* recorder = nullptr;
};

class EventTimingTest : public AnimatorTest, public ::testing::WithParamInterface<float> {};

// Whatever the frame length, the event fires once, in the frame whose step passes its time.
TEST_P(EventTimingTest, AnEventFiresOnceAtItsClipTime) {
    const float dt = GetParam();
    Animator* a = Make();
    a->Play("Move");
    int frames = 0;
    // The frame cap ends the loop if the clip never finishes. The shortest step, 1/60 s, needs
    // about 60 frames for the 1 s clip.
    while (a->isPlaying() && frames < 100) {
        const float before = a->time();
        Frames(1, dt);
        ++frames;
        const bool crossed = before < 0.5f && a->time() >= 0.5f;
        // The condition groups as (crossed || before >= 0.5f) ? 1 : 0. With 0.3 s steps the time
        // goes 0, 0.3, 0.6, so no hit is expected after frame 1 and one after frame 2.
        EXPECT_EQ(recorder->hits.size(), crossed || before >= 0.5f ? 1u : 0u) << "frame " << frames;
    }
    // Extra frames past the end show that a finished clip does not fire its event again.
    Frames(5, dt);
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_EQ(recorder->hits[0].name, "Half");
    EXPECT_GE(recorder->hits[0].clipTime, 0.5f);
    EXPECT_LT(recorder->hits[0].clipTime, 0.5f + dt + 1e-4f);
}

// The long steps are the hard cases: 0.7 s passes the event in the first frame, and 2.0 s passes
// both the event and the end of the clip in one step, where the event must still arrive.
INSTANTIATE_TEST_SUITE_P(FrameLengths, EventTimingTest, ::testing::Values(0.1f, 1.0f / 60, 0.3f, 0.7f, 2.0f));

TEST_F(AnimatorTest, KeysAreInterpolatedAndTheLastPoseHolds) {
    Animator* a = Make();
    a->Play("Move");
    Frames(3);
    EXPECT_NEAR(a->transform().localPosition.x, 3, 1e-4f);
    // Now 1.3 s in all, past the 1 s clip: the animator stops, but x stays on the last key.
    Frames(10);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, 10);
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryLoop) {
    Animator* a = Make("Looper", true);
    a->Play("Move");
    Frames(35);  // 3.5 s: events at 0.5, 1.5, 2.5, 3.5
    EXPECT_EQ(recorder->hits.size(), 4u);
    EXPECT_TRUE(a->isPlaying());
    // The time is the position within the current pass, so 3.5 s of a 1 s loop reads as 0.5.
    EXPECT_NEAR(a->time(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, EventsAtTheStartFireOnTheFirstStep) {
    Animator* a = Make();
    // The first step goes from 0 to 0.1, so an event at exactly 0 is due only if the start of the
    // step counts as passed.
    a->clips[0].Event(0, "Begin");
    a->Play("Move");
    EXPECT_TRUE(recorder->hits.empty());  // Play itself only sets the pose
    Frames(1);
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_EQ(recorder->hits[0].name, "Begin");
    // Playing again from the start makes them due again.
    a->Play("Move");
    Frames(1);
    EXPECT_EQ(recorder->hits.size(), 2u);
}

TEST_F(AnimatorTest, RegisteredMethodsAreCalledByName) {
    // The string must match the event name in the clip, as it is the only link between the two.
    AnimationEvents::Register<Popup>("OnShown", &Popup::OnShown);
    Animator* a = Make();
    auto* popup = a->gameObject()->AddComponent<Popup>();
    a->clips[0].Event(0.2f, "OnShown");
    a->Play("Move");
    Frames(12);
    EXPECT_EQ(popup->shown, 1);
    // Disabled components are not called.
    popup->SetEnabled(false);
    a->Play("Move");
    Frames(12);
    EXPECT_EQ(popup->shown, 1);
}

TEST_F(AnimatorTest, AnEventNoComponentTakesIsReportedOnce) {
    const bool muted = Log::SetMuted(true);
    // Lines are counted even while muted, so leftovers from earlier tests have to go first.
    Log::ClearLines();
    Animator* a = Make();
    // A frame runs before Play so that the recorder is gone when "Half" comes due. The fixture's
    // pointer must not be used after this.
    Destroy(recorder);
    Frames(1);
    a->Play("Move");
    Frames(12);
    a->Play("Move");
    Frames(12);
    // "Half" came due in both plays, yet the report is logged once.
    EXPECT_EQ(Log::Count("anim.event.unhandled"), 1);
    Log::SetMuted(muted);
}

TEST_F(AnimatorTest, AnEventThatStartsAnotherClipStopsTheOldOne) {
    Animator* a = Make();
    AnimationClip other;
    other.name = "Other";
    // Both scale keys are 2, so the scale shows the switch at whatever time "Other" has reached.
    // Its own "Half" at 0.5 would add a second one to the list if the new clip took over Move's
    // time instead of starting from 0.
    other.Key("scale", 0, 2.0f).Key("scale", 1, 2.0f).Event(0.5f, "Half");
    a->AddClip(other);
    // Three events now share 0.5 s, and they are handled in the order they were added: "Half",
    // "Switch", "Late".
    a->clips[0].Event(0.5f, "Switch").Event(0.5f, "Late");
    struct Switcher : ComponentT<Switcher>, AnimationEventReceiver {
        SF_COMPONENT(Switcher)
      public:
        void OnAnimationEvent(const std::string& n) override {
            // Play is called here from inside the animator's own event dispatch, so the animator
            // has to notice that its clip changed before it goes on to the next event.
            if (n == "Switch") gameObject()->GetComponent<Animator>()->Play("Other");
        }
    };
    a->gameObject()->AddComponent<Switcher>();
    a->Play("Move");
    Frames(6);
    EXPECT_EQ(a->currentClip(), "Other");
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 2);
    // Move's events up to the switch ran; "Late", due in the same step after it, did not.
    std::vector<std::string> names;
    for (const auto& h : recorder->hits) names.push_back(h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Half", "Switch"}));
}

TEST_F(AnimatorTest, TheDefaultClipPlaysEachTimeTheObjectBecomesActive) {
    Animator* a = Make();
    a->defaultClip = "Move";
    GameObject* g = a->gameObject();
    // The object was already active when defaultClip was set, so it takes an off and on to start
    // the clip.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_TRUE(a->isPlaying());
    Frames(5);
    EXPECT_NEAR(g->transform().localPosition.x, 5, 1e-4f);
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FLOAT_EQ(g->transform().localPosition.x, 0);  // from the start again, pose applied at once
    EXPECT_FLOAT_EQ(a->time(), 0);
}

TEST_F(AnimatorTest, TriggersPickClipsForAPopup) {
    GameObject* canvas = Ui::CreateCanvas("Canvas");
    GameObject* panel = Ui::CreatePanel("Popup", canvas, Ui::Centered({500, 400}));
    auto* group = panel->AddComponent<OpacityGroup>();
    auto* a = panel->AddComponent<Animator>();
    a->unscaledTime = true;
    AnimationClip in;
    in.name = "PopupIn";
    // The ease belongs to the stretch that starts at its key, here from 0.6 to 1.0.
    in.Key("scale", 0, 0.6f, Ease::OutBack)
        .Key("scale", 0.3f, 1.0f)
        .Key("opacity", 0, 0.0f)
        .Key("opacity", 0.15f, 1.0f);
    AnimationClip out;
    out.name = "PopupOut";
    out.Key("opacity", 0, 1.0f)
        .Key("opacity", 0.2f, 0.0f)
        .Key("position", 0, Vec4(0))
        .Key("position", 0.2f, Vec4(0, -100, 0, 0));
    a->AddClip(in);
    a->AddClip(out);
    a->AddTrigger("Show", "PopupIn");
    a->AddTrigger("Hide", "PopupOut");
    Time::SetTimeScale(0);  // popups open over a paused game

    EXPECT_TRUE(a->SetTrigger("Show"));
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Frames(1);  // 0.1 s
    // 0.1 s is a third of the 0.3 s scale stretch, while the opacity, with its own last key at
    // 0.15 s, is already two thirds done.
    EXPECT_NEAR(panel->transform().localScale.x, 0.6f + 0.4f * Evaluate(Ease::OutBack, 1.0f / 3), 1e-4f);
    EXPECT_NEAR(group->alpha, 0.1f / 0.15f, 1e-4f);
    Frames(3);
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    EXPECT_TRUE(a->SetTrigger("Hide"));
    Frames(1);
    // "position" of a UI object is its anchored position.
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->anchoredPosition.y, -50, 1e-3f);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0);

    const bool muted = Log::SetMuted(true);
    EXPECT_FALSE(a->SetTrigger("Wiggle"));
    EXPECT_TRUE(Log::Contains("anim.trigger.unknown"));
    Log::SetMuted(muted);
}

TEST_F(AnimatorTest, ScaledAnimatorsStandStillWhileTheGameIsPaused) {
    Animator* a = Make();
    a->Play("Move");
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_FLOAT_EQ(a->time(), 0);
    // The clip goes on from 0 and does not catch up on the paused frames: five more frames give
    // 0.5 s, not 1.0.
    a->unscaledTime = true;
    Frames(5);
    EXPECT_NEAR(a->time(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ColourAndOpacityDriveAGraphicWithoutAGroup) {
    GameObject* canvas = Ui::CreateCanvas("Canvas");
    UiImage* img = Ui::CreateImage("Icon", canvas, Ui::Centered({64, 64}), {1, 1, 1, 1});
    auto* a = img->gameObject()->AddComponent<Animator>();
    AnimationClip c;
    c.name = "Blink";
    c.Key("color", 0, Vec4(1, 0, 0, 1))
        .Key("color", 1, Vec4(0, 0, 1, 1))
        .Key("opacity", 0, 1.0f)
        .Key("opacity", 1, 0.5f);
    a->AddClip(c);
    a->Play("Blink");
    Frames(5);
    EXPECT_NEAR(img->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(img->color.b, 0.5f, 1e-4f);
    // The colour keys hold alpha at 1, so 0.75, halfway from 1 to 0.5, survives only in this
    // order.
    EXPECT_NEAR(img->color.a, 0.75f, 1e-4f);  // opacity is applied after colour
}

TEST_F(AnimatorTest, ClipsComeFromPrefabFilesAndCloneWithTheirObject) {
    // Needed before the JSON is read, so that the type name "Animator" is known.
    RegisterAnimTypes();
    const char* json = R"({"name": "Coin", "components": [
        {"type": "Animator", "defaultClip": "Spin", "triggers": [{"trigger": "Show", "clip": "Spin"}],
         "clips": [{"name": "Spin", "loop": true,
                    "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]},
                                                                {"time": 2, "value": [0, 180, 0, 0]}]}],
                    "events": [{"time": 1, "name": "Ding"}]}]}]})";
    std::string error;
    GameObject* prefab = Resources::PrefabFromJson(json, "coin.json", &error);
    ASSERT_NE(prefab, nullptr) << error;
    GameObject* coin = Instantiate(*prefab);
    auto* a = coin->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    auto* rec = coin->AddComponent<EventRecorder>();
    EXPECT_TRUE(a->isPlaying());  // the default clip started on activation
    // One second is half of the 2 s turn to 180 degrees, hence 90, and just reaches "Ding" at 1 s.
    Frames(10);
    EXPECT_NEAR(coin->transform().localEulerAngles().y, 90, 1e-2f);
    ASSERT_EQ(rec->hits.size(), 1u);
    EXPECT_EQ(rec->hits[0].name, "Ding");
}

}  // namespace
}  // namespace animtest
