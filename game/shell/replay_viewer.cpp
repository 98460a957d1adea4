/*
 * Takes a finished match from the result popup's button into its playback, and the player from
 * there back to the lobby. Opening a replay first puts the record into the shared playback state
 * and then loads the mode's scene, which starts a director through BeginPlayback and ends it
 * through FinishPlayback. The viewer never touches the board: pause, step and speed only set its
 * own fields, and its Update turns them into one time scale every frame. A record that cannot be
 * played takes a single refusal path, which clears the playback, notes the reason and leads home.
 */
#include "game/shell/replay_viewer.h"

#include <cstdio>

#include "game/core/enum_manager.h"
#include "game/core/game_state.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_text.h"
#include "game/shell/replay_texts.h"
#include "game/shell/scene_loader.h"
#include "game/ui/palette.h"
#include "game/ui/popup_manager.h"

namespace Container::Shell {
namespace {
using namespace eng;
namespace T = ReplayTexts;
using Container::Localization::LocalizedButton;
using Container::Localization::LocalizedLabel;
using Container::Popup::PopupButtonType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;
using Container::SceneManageMent::SceneLoader;

/// Over the popups (1000), so the result popup's new button is pressed, not the backdrop.
constexpr int kOfferSortOrder = 1001;
// Far below the popups at 1000, so a result or menu popup covers the replay controls.
constexpr int kViewerSortOrder = 20;

std::string Tr(std::string_view key) { return Container::Localization::Translate(key, key); }

ButtonDesc Secondary(float fontSize = 28) {
    return {.color = Palette::kSecondary,
            .pressedColor = Palette::kSecondaryPressed,
            .radius = 22,
            .fontSize = fontSize};
}

/// While it lives, new root objects go into `owner`'s scene (and leave with it), whichever scene is
/// active: the viewer is made as a duel starts, when the service scene may be the active one.
class InSceneOf {
  public:
    // The owner's scene is looked up by id among the loaded ones. If none matches, the active
    // scene stays as it is and the destructor merely sets it again.
    explicit InSceneOf(const GameObject& owner) : before_(SceneManager::GetActiveScene().name) {
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            if (Scene s = SceneManager::GetSceneAt(i); s.id == owner.sceneId())
                SceneManager::SetActiveScene(s.name);
    }
    ~InSceneOf() {
        if (!before_.empty()) SceneManager::SetActiveScene(before_);
    }
    // A copy would set the active scene back a second time, at whatever moment the copy died.
    InSceneOf(const InSceneOf&) = delete;
    InSceneOf& operator=(const InSceneOf&) = delete;

  private:
    std::string before_;
};

// Clears the playback before leaving. Left in place, it would still count as a replay being
// watched, and OfferReplay would show no button after the next match. With no loader the playback
// is cleared all the same.
void GoHome() {
    Replay::SetPlayback(std::nullopt);
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene("AlPvP_Robby");
}

}  // namespace

// Does nothing while a playback is set, so the popup that closes a replay does not offer the
// replay again.
void OfferReplay() {
    const std::optional<Replay::Record>& last = Replay::LastRecorded();
    if (!last || Replay::Playback()) return;
    GameObject* canvas = Ui::CreateCanvas("ReplayOfferCanvas", kOfferSortOrder);
    Button* watch =
        LocalizedButton("btn_WatchReplay", canvas, Ui::Bottom({360, 96}, 230), T::Watch, Secondary(32));
    auto* offer = canvas->AddComponent<ReplayOffer>();
    offer->button = Handle<GameObject>(canvas);
    // The listener runs long after this function has returned, and `last` refers to shared state
    // that a later recording may replace. It therefore carries its own copy of the record.
    const Replay::Record record = *last;
    watch->onClick.AddListener([record] {
        if (PopupManager* popups = PopupManager::Instance) popups->HidePopup();
        WatchReplay(record);
    });
}

// Polls each frame instead of being told of the closing. A missing popup manager counts as closed,
// so the button cannot stay behind alone. The component sits on the canvas, so destroying its own
// object takes the button along.
void ReplayOffer::Update() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups || !popups->IsShowed()) Destroy(gameObject());
}

// Must run before the scene opens. Only a 1 in params[0] gives player mode 1; any other value
// becomes 0, so a record cannot bring in a mode outside these two.
void PrepareReplay(const Replay::Record& record) {
    // What the mode's scene reads as it starts, as the match had it.
    EnumManager::playerMode = static_cast<EnumManager::PlayerMode>(record.params[0] == 1 ? 1 : 0);
    // Counts the stones whose side is 0. Sides 0, 0, 1, 0, 1 give 3, and only a Baduk record
    // passes the number on to GameState.
    int side1 = 0;
    for (const Replay::Stone& s : record.stones) side1 += s.side == 0 ? 1 : 0;
    if (record.mode == Replay::Mode::Baduk) GameState::SetTotalAlCnt(side1);
    Replay::SetPlayback(record);
    Log::Info(std::string("Replay: watching a replay of ") + Replay::SceneOf(record.mode));
}

void WatchReplay(const Replay::Record& record) {
    PrepareReplay(record);
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(Replay::SceneOf(record.mode));
}

void RegisterReplayDump() {
    // The lambda captures nothing and reads the shared state at each dump, so a single
    // registration stays current. A part with nothing to report is left out.
    Engine::Current().AddDumpSection("replay", [] {
        Json d;
        if (const auto& last = Replay::LastRecorded()) {
            d["last"] = {{"mode", Replay::SceneOf(last->mode)},
                         {"shots", last->shots.size()},
                         {"bytes", Replay::Encode(*last).size()},
                         {"code", Replay::ShareCode(*last)},
                         {"file", Replay::LastSavedFile()},
                         {"endHash", last->endHash},
                         {"turns", last->turns},
                         {"winner", last->winner},
                         {"endStones", Replay::LastRecordedEnd()}};
        }
        d["saved"] = Replay::SavedReplays().size();
        // Assigns the whole "playback" object, so it has to come before the director's keys below,
        // which it would wipe. Between setting the playback and the director's creation, the mode
        // is the only key.
        if (const Replay::Record* p = Replay::Playback())
            d["playback"] = {{"mode", Replay::SceneOf(p->mode)}};
        for (GameObject* g : Engine::Current().SceneObjects())
            if (auto* director = g->GetComponent<Replay::ReplayDirector>()) {
                d["playback"]["shotsGiven"] = director->shotsGiven();
                d["playback"]["shots"] = director->shotCount();
                d["playback"]["finished"] = director->finished();
                d["playback"]["endStones"] = director->endStones();
            }
        if (const auto& end = Replay::LastPlaybackEnd())
            d["end"] = {{"exact", end->exact}, {"result", end->result}, {"refused", end->refused}};
        return d;
    });
}

namespace {
// None shares the general text with Unreadable, and so does a value outside the enumeration. There
// is no default case, so a compiler can warn when a new Problem value has no text here.
std::string_view ProblemText(Replay::Problem problem) {
    switch (problem) {
        case Replay::Problem::NotAReplay:
            return T::NotAReplay;
        case Replay::Problem::CutShort:
            return T::CutShort;
        case Replay::Problem::Damaged:
            return T::Damaged;
        case Replay::Problem::OtherFormat:
            return T::OtherFormat;
        case Replay::Problem::OtherBuild:
            return T::OtherBuild;
        case Replay::Problem::OtherPhysics:
            return T::OtherPhysics;
        case Replay::Problem::None:
        case Replay::Problem::Unreadable:
            break;
    }
    return T::Unreadable;
}

// `why` goes to the log and the noted end, while `shown` is a localization key for the popup. The
// playback is cleared and its end noted before the popup is tried, so both hold even without a
// popup manager; then the player goes straight home, with no button to wait for.
void Refuse(const std::string& why, std::string_view shown) {
    Log::Warning("Replay: cannot be played: " + why);
    Replay::SetPlayback(std::nullopt);
    Replay::NotePlaybackOver({false, {}, why});
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return GoHome();
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(Tr(T::Refused))
                          .SetContent(Tr(shown))
                          .SetButtons({PopupButtonType::GoHome})
                          .SetAnimation(Container::Popup::PopupAnimationType::Scale)
                          .SetListener([](PopupButtonType) { GoHome(); })
                          .Build());
}
}  // namespace

void RefuseReplay(const std::string& why) { Refuse(why, T::OtherBoard); }

void RefuseReplay(const Replay::Decoded& decoded) {
    Refuse(decoded.Describe(), ProblemText(decoded.problem));
}

// A caller's non-empty `problem` short-circuits the test, so Begin is not called and that reason
// is the one reported. Otherwise Begin writes its own reason into the same string. On null the
// refusal popup is already under way and the director is being destroyed, so the caller only has
// to stop.
Replay::ReplayDirector* BeginPlayback(GameObject& host, const Replay::Record& record,
                                      const std::vector<Replay::MatchStone>& stones, std::string problem) {
    auto* director = host.AddComponent<Replay::ReplayDirector>();
    if (problem.empty() && director->Begin(record, stones, &problem)) return director;
    Destroy(director);
    RefuseReplay(problem);
    return nullptr;
}

// Exact needs all three to agree. For a record of 12 turns with winner 1, a playback ending after
// 13 turns is not exact, even if the stones and the result match. A mismatch is logged as an
// error, but the playback still counts as over.
bool FinishPlayback(const Replay::ReplayDirector& director, int turns, int result,
                    const std::string& resultText) {
    const Replay::Record& r = director.record();
    const bool exact = director.endMatches() && turns == r.turns && result == r.winner;
    if (!exact)
        Log::Error("Replay: it ended otherwise than it was recorded (stones " +
                   std::string(director.endMatches() ? "alike" : "unlike") + ", turns " +
                   std::to_string(turns) + " of " + std::to_string(r.turns) + ", result " +
                   std::to_string(result) + " of " + std::to_string(r.winner) + ")");
    Log::Info("Replay: over: " + resultText + (exact ? "" : " (not as recorded)"));
    Replay::NotePlaybackOver({exact, resultText});
    return exact;
}

PopupInfo ReplayOverPopup(std::string content, bool exact, std::vector<PopupButtonType> buttons,
                          Container::Popup::PopupListener listener) {
    // `content` is taken by value, so the added line does not reach the caller's string.
    if (!exact) content += "\n" + Tr(T::Diverged);
    return PopupInfo::Builder()
        .SetTitle(Tr(T::ReplayOver))
        .SetContent(content)
        .SetButtons(std::move(buttons))
        .SetAnimation(Container::Popup::PopupAnimationType::Scale)
        .SetListener(std::move(listener))
        .Build();
}

void ShowReplayViewer(Replay::ReplayDirector& director, bool low) {
    // Has to be a named object: a temporary would restore the active scene at once, before the
    // canvas, a new root object, is made.
    InSceneOf here(*director.gameObject());
    GameObject* canvas = Ui::CreateCanvas("ReplayCanvas", kViewerSortOrder);
    auto* viewer = canvas->AddComponent<ReplayViewer>();
    // Held as a handle because the director may go before the viewer; Update then treats the
    // playback as over.
    viewer->director = Handle<Replay::ReplayDirector>(&director);

    // A chip over the controls: this is a replay, and how far it has come.
    GameObject* chip = Ui::CreateElement("ReplayBadge", canvas, Ui::Bottom({300, 56}, low ? 136.0f : 262.0f));
    // The chip only informs, so its back lets taps through to what lies under it.
    Ui::CreateImage("Back", chip, Ui::Stretch(), Palette::kChipOnTable, Sprites::Rounded(16),
                    ImageType::Sliced)
        ->raycastTarget = false;
    // The label fills the left half of the chip (anchors 0 to 0.5) and the progress text the right
    // half (0.5 to 1).
    LocalizedLabel(
        "Label", chip, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {8, 0}, {-16, -8}}, T::Badge,
        {.fontSize = 26, .color = Palette::kPrimary, .bold = true, .bestFit = true, .wrap = false});
    viewer->txt_Progress =
        Handle<Text>(Ui::CreateLabel("Progress", chip, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-8, 0}, {-16, -8}},
                                     {.text = "0 / 0",
                                      .fontSize = 26,
                                      .color = Palette::kPanel,
                                      .bold = true,
                                      .bestFit = true,
                                      .wrap = false}));

    // The controls in the thumb zone, over the duel's own View button: pause, step, the three speeds, the
    // way out.
    GameObject* bar =
        Ui::CreateElement("ReplayControls", canvas, Ui::Bottom({696, 112}, low ? 16.0f : 140.0f));
    Ui::CreateImage("Back", bar, Ui::Stretch(), Palette::kChipOnTable, Sprites::Rounded(28),
                    ImageType::Sliced);
    // The listeners capture this handle, not the raw pointer, so a press after the viewer is gone
    // does nothing.
    Handle<ReplayViewer> h(viewer);
    Button* pause = LocalizedButton("btn_ReplayPause", bar, Ui::AnchoredAt({0, 0.5f}, {12, 0}, {132, 88}),
                                    T::Pause, Secondary());
    // Kept so that TogglePause can change the button's caption.
    viewer->txt_Pause = Handle<Text>(pause->gameObject()->GetComponentInChildren<Text>(true));
    pause->onClick.AddListener([h] {
        if (h) h->TogglePause();
    });
    LocalizedButton("btn_ReplayStep", bar, Ui::AnchoredAt({0, 0.5f}, {152, 0}, {104, 88}), T::Step,
                    Secondary())
        ->onClick.AddListener([h] {
            if (h) h->StepOnce();
        });
    auto* group = bar->AddComponent<ToggleGroup>();
    const char* names[] = {"0.5x", "1x", "2x"};
    // Steps of 92 with a width of 84 leave gaps of 8: the toggles start at 268, 360 and 452.
    // Toggle 1 starts on, which matches the viewer's initial speed of 1.
    for (int i = 0; i < 3; ++i) {
        Toggle* t = Ui::CreateToggle("toggle_Speed" + std::to_string(i), bar,
                                     Ui::AnchoredAt({0, 0.5f}, {268 + i * 92.0f, 0}, {84, 88}),
                                     {.label = names[i],
                                      .isOn = i == 1,
                                      .group = group,
                                      .offColor = Palette::kToggleOffOnTable,
                                      .onColor = Palette::kPrimary,
                                      .offTextColor = Palette::kPanelBorder,
                                      .onTextColor = Palette::kWhite,
                                      .radius = 22,
                                      .fontSize = 28});
        const float speed = ReplayViewer::kSpeeds[i];
        // Only the toggle that goes on sets a speed; a toggle reporting off is passed over.
        t->onValueChanged.AddListener([h, speed](bool on) {
            if (on && h) h->SetSpeed(speed);
        });
        // The order has to follow kSpeeds, since SetSpeed pairs the two lists by index.
        viewer->toggle_Speed.push_back(Handle<Toggle>(t));
    }
    LocalizedButton(
        "btn_ReplayExit", bar, Ui::AnchoredAt({1, 0.5f}, {-12, 0}, {136, 88}), T::Exit,
        {.color = Palette::kDanger, .pressedColor = Palette::kDanger, .radius = 22, .fontSize = 28})
        ->onClick.AddListener([h] {
            if (h) h->Exit();
        });
}

// Only stores the speed and brings the toggles into line; Update applies it. A speed chosen during
// a pause therefore waits until play resumes. The exact float comparison holds because the toggles
// pass values taken from kSpeeds itself.
void ReplayViewer::SetSpeed(float speed) {
    speed_ = speed;
    for (size_t i = 0; i < toggle_Speed.size(); ++i)
        if (Toggle* t = toggle_Speed[i].Get(); t && (kSpeeds[i] == speed) != t->isOn)
            t->SetIsOn(kSpeeds[i] == speed, false);
}

// Drops any step still under way, so a later pause does not go on with an old target. The caption
// names what the next press will do.
void ReplayViewer::TogglePause() {
    paused_ = !paused_;
    stepUntil_ = -1;
    if (Text* t = txt_Pause.Get()) t->text = Tr(paused_ ? T::Resume : T::Pause);
}

// The pause has to come first, because TogglePause resets stepUntil_. Pressed at step 200, it sets
// the target to 205; pressed again at 203, it moves the target to 208 rather than adding another
// five.
void ReplayViewer::StepOnce() {
    if (!paused_) TogglePause();
    if (Replay::ReplayDirector* d = director.Get()) stepUntil_ = d->Step() + kStepSteps;
}

void ReplayViewer::Exit() { GoHome(); }

void ReplayViewer::Update() {
    Replay::ReplayDirector* d = director.Get();
    if (Text* t = txt_Progress.Get(); t && d) {
        // Two ints of up to 11 characters, the 3 between them and the terminator need 26 bytes at
        // most.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d / %d", d->shotsGiven(), d->shotCount());
        t->text = buf;
    }
    // The replay holds behind a popup (the back key's menu); closing it gives 1 back, and the viewer's
    // own speed comes back the frame after.
    const PopupManager* popups = PopupManager::Instance;
    // The first of three choices, where later ones win: a pause or an open popup gives 0,
    // otherwise the chosen speed applies.
    float scale = paused_ || (popups && popups->IsShowed()) ? 0.0f : speed_;
    // Over: the result's popup stands over a board at the game's own pace (time goes on as after a match).
    if (!d || d->finished()) scale = 1.0f;
    // A step plays at scale 1 whatever speed is chosen. With a target of 205 the scale is 1 while
    // the director's step is below 205; from 205 on the target is cleared and the pause's 0
    // stands. Behind a popup the target is kept, and the rest of the step plays once it closes.
    if (paused_ && d && stepUntil_ >= 0 && !(popups && popups->IsShowed())) {
        if (d->Step() < stepUntil_)
            scale = 1.0f;
        else
            stepUntil_ = -1;
    }
    // Compares with the engine's current scale, not a remembered one, so a change made elsewhere
    // is noticed and overridden.
    if (eng::Time::timeScale() != scale) eng::Time::SetTimeScale(scale);
}

// The engine is checked first, since the viewer may be destroyed while the engine itself is
// shutting down.
void ReplayViewer::OnDestroy() {
    // Leaving the viewer leaves the game at its normal speed.
    if (eng::Engine::CurrentOrNull() && eng::Time::timeScale() != 1.0f) eng::Time::SetTimeScale(1.0f);
}

}  // namespace Container::Shell
