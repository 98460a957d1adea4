/*
 * Runs one level as a chain of coroutines and callbacks. Start launches CoLevelStart, which loads
 * the record, builds the stones, sets up the player and the display and, unless a replay is on,
 * leads to ShowStartPopup, whose Start button calls StartGame. From then on the countdown and the
 * shot loop race to call GameOver, where result_ lets only the first one through. phase_ tells how
 * far the level has come, and the stored STAGE_NUMBER carries the progress over to the next stage
 * scene.
 */
#include "game/modes/stage/stage_manager.h"

#include "engine/input/input.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/stage/stage_texts.h"
#include "game/services/firebase_analytics.h"
#include "game/services/localization_manager.h"
#include "game/shell/match_menu.h"
#include "game/shell/replay_viewer.h"
#include "game/shell/shell_debug_keys.h"
#include "game/ui/popup.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_manager.h"

namespace Stage {

using Container::Popup::PopupAnimationType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;

// The phase value is the index, so the list must keep the order of StagePhase: Playing is 3 and
// picks the fourth name. A phase added to the enum needs its name at the same place here.
const char* PhaseName(StagePhase phase) {
    static const char* names[] = {"Loading", "Intro", "Ready", "Playing", "Over", "AllCleared", "Broken"};
    return names[static_cast<int>(phase)];
}

// Looks the id up on each call instead of keeping a pointer; a null lookup passes through
// dynamic_cast as nullptr, so callers must test the result.
StageManager* StageManager::Instance() { return dynamic_cast<StageManager*>(eng::ResolveHandle(instance_)); }

void StageManager::Awake() {
    instance_ = id();
    // Handles that were already set are kept; only empty ones fall back to a component on this
    // same object.
    if (!obj_StageLoader)
        obj_StageLoader = eng::Handle<StageLoader>(gameObject()->GetComponent<StageLoader>());
    if (!obj_StagePlayer)
        obj_StagePlayer = eng::Handle<StagePlayer>(gameObject()->GetComponent<StagePlayer>());
}

void StageManager::OnDestroy() {
    // Another manager may have registered itself in Awake before this one goes; its id must not be
    // wiped.
    if (instance_ == id()) instance_ = {};
}

void StageManager::Start() {
    RegisterDump();
    StartCoroutine(CoLevelStart(), "CoLevelStart");
}

eng::Task<std::optional<StageData>> StageManager::LoadStage() {
    // A replay plays its own level, whatever the player has reached.
    const Replay::Record* playback = Replay::Playback();
    // The first parameter of a stage record is its level number. Without a stage replay the stored
    // number counts, and 1 when nothing is stored yet.
    nCurrentStage = playback && playback->mode == Replay::Mode::Stage
                        ? playback->params[0]
                        : eng::Engine::Current().settings().GetInt(STAGE_NUMBER, 1);
    if (!Container::Firebase::Analytics::LogLevelUp("Stage" + std::to_string(nCurrentStage)))
        eng::Log::Warning("StageManager: the level-up event for Stage" + std::to_string(nCurrentStage) +
                          " was not reported");
    StageLoader* loader = obj_StageLoader.Get();
    if (!loader) {
        eng::Log::Error("StageManager: no stage loader");
        co_return std::nullopt;
    }
    co_return co_await loader->LoadStage(nCurrentStage);
}

eng::Routine StageManager::CoLevelStart() {
    phase_ = StagePhase::Loading;
    stageData = co_await LoadStage();
    StageLoader* loader = obj_StageLoader.Get();
    if (!stageData) {
        eng::Log::Error("StageData is Null");
        // A missing file is how the end of the list is found: if stage20 is the last file,
        // clearing it stores 21, whose load fails as Missing and ends in AllCleared.
        const bool broken = loader && loader->lastFailure().kind == LoadFailure::Kind::Malformed;
        if (broken) {
            // A level that is there but cannot be read is not the end of the list: say so.
            phase_ = StagePhase::Broken;
            ShowInfoPopup(Texts::Get(Texts::BrokenTitle),
                          Texts::Get(Texts::BrokenBody, std::to_string(nCurrentStage)));
        } else {
            phase_ = StagePhase::AllCleared;
            ShowInfoPopup(Texts::Get(Texts::AllClearedTitle), Texts::Get(Texts::AllClearedBody));
        }
        co_return;
    }
    nLife = 4;
    // Building must come before CreatePlayer, which gathers the stones that stand under each side
    // at that moment.
    if (!loader->CreateStage(*stageData)) {
        phase_ = StagePhase::Broken;
        ShowInfoPopup(Texts::Get(Texts::BrokenTitle),
                      Texts::Get(Texts::BrokenBody, std::to_string(nCurrentStage)));
        co_return;
    }
    NoteStageBuilt();
    phase_ = StagePhase::Intro;
    if (StagePlayer* player = obj_StagePlayer.Get()) player->CreatePlayer(stageData->Chance);
    if (UIStageTopDisplay* display = obj_uiDisplay.Get()) display->Initialize(*stageData, nLife);
    eng::Log::Info("StageManager: level " + std::to_string(nCurrentStage) + " on map " +
                   std::to_string(stageData->MapNumber) + ", " + std::to_string(stageData->Chance) +
                   " chance(s)");
    MoveIntroCamera();
    // A replay leaves here and skips the wait and the start popup, so the steps below belong to
    // live play only.
    if (Replay::Playback()) {
        StartReplay();
        co_return;
    }
    // The wait is longer than the camera move, 3.5 against 3 seconds, so the popup comes at the
    // earliest half a second after the move's end.
    co_await eng::Wait::Seconds{kIntroWait};
    StartCoroutine(ShowStartPopup(), "ShowStartPopup");
}

void StageManager::MoveIntroCamera() {
    if (Common::MultiTouchCamera* cam = mCamera.Get())
        cam->MoveCamera(kIntroDistance, kIntroRotX, kIntroRotY, eng::Vec3(0, 0, 0), kIntroSeconds, nullptr);
}

eng::Routine StageManager::ShowStartPopup() {
    co_await eng::Wait::NextFrame{};
    // The start popup is the only way into the level: it waits for the back-key menu to go.
    co_await eng::Wait::Until([] { return !PopupManager::Instance || !PopupManager::Instance->IsShowed(); });
    PopupManager* popups = PopupManager::Instance;
    // The wait above also ends when there is no popup service, so this case is real and must still
    // lead into the level.
    if (!popups) {
        eng::Log::Warning("StageManager: no popup service; the level starts at once");
        StartGame();
        co_return;
    }
    phase_ = StagePhase::Ready;
    const int chance = stageData ? stageData->Chance : 0;
    // The listener keeps a handle, not this: it is resolved at the press, and a press after the
    // manager is gone does nothing.
    eng::Handle<StageManager> self(this);
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(Texts::Get(Texts::StageTitle, std::to_string(nCurrentStage)))
                          .SetContent(Texts::Get(Texts::StartBody, std::to_string(chance)))
                          .SetButtons({PopupButtonType::Start})
                          .SetAnimation(PopupAnimationType::Scale)
                          .SetListener([self](PopupButtonType t) {
                              if (StageManager* m = self.Get()) m->OnClickedMenu(t);
                          })
                          .Build());
}

void StageManager::StartGame() {
    // A second call must not start another recording, countdown and shot loop, and a decided level
    // must not reopen.
    if (phase_ == StagePhase::Playing || phase_ == StagePhase::Over) return;
    phase_ = StagePhase::Playing;
    BeginRecording();
    eng::Handle<StageManager> self(this);
    // One callback serves both the countdown and the shot loop; neither knows of the other, and
    // GameOver sorts out which was first.
    auto report = [self](bool isClear) {
        if (StageManager* m = self.Get()) m->GameOver(isClear);
    };
    if (UIStageTopDisplay* display = obj_uiDisplay.Get()) display->StartTimmer(report);
    if (StagePlayer* player = obj_StagePlayer.Get()) player->Play(report);
}

void StageManager::GameOver(bool isClear) {
    // This asks whether a result exists, not whether it was a win: result_ holding false also
    // stops a second call.
    if (result_) {
        eng::Log::Info(std::string("StageManager: a second result (") + (isClear ? "cleared" : "failed") +
                       ") after the level was decided; ignored");
        return;
    }
    // Set before the stops and popups below, so a report that comes in during them already counts
    // as the second one.
    result_ = isClear;
    phase_ = StagePhase::Over;
    FinishRecording(isClear);
    if (UIStageTopDisplay* display = obj_uiDisplay.Get()) display->StopTimmer();
    // The countdown and the shot loop both report here; whichever is second has nothing left to say.
    if (StagePlayer* player = obj_StagePlayer.Get()) player->Stop();
    eng::Settings& settings = eng::Engine::Current().settings();
    eng::Log::Info("StageManager: level " + std::to_string(nCurrentStage) +
                   (isClear ? " cleared" : " failed") +
                   (obj_Hint.Get() && obj_Hint.Get()->used() ? " with the hint" : ""));
    PopupManager* popups = PopupManager::Instance;
    eng::Handle<StageManager> self(this);
    auto listener = [self](PopupButtonType t) {
        if (StageManager* m = self.Get()) m->OnClickedMenu(t);
    };
    // A level played with the hint says so under the result.
    const StageHint* hint = obj_Hint.Get();
    const std::string hintLine = hint && hint->used() ? "\n" + Texts::Get(Texts::HintUsed) : std::string();
    if (isClear) {
        // Stored before the popup is shown: Next only reopens the stage scene, which reads this
        // number. Clearing level 7 stores 8; a failure leaves 7, so RePlay brings the same level
        // back.
        settings.SetInt(STAGE_NUMBER, nCurrentStage + 1);
        if (popups)
            popups->ShowPopup(PopupInfo::Builder()
                                  .SetTitle(Texts::Get(Texts::ClearTitle))
                                  .SetContent(Texts::Get(Texts::ClearBody) + hintLine)
                                  .SetButtons({PopupButtonType::GoHome, PopupButtonType::Next})
                                  .SetAnimation(PopupAnimationType::Scale)
                                  .SetListener(listener)
                                  .Build());
        Container::Shell::OfferReplay();
    } else {
        settings.SetInt(HEART_NUMBER, nLife);
        if (UIStageTopDisplay* display = obj_uiDisplay.Get()) display->SetLife(nLife);
        if (popups)
            popups->ShowPopup(PopupInfo::Builder()
                                  .SetTitle(Texts::Get(Texts::FailTitle))
                                  .SetContent(Texts::Get(Texts::FailBody) + hintLine)
                                  .SetButtons({PopupButtonType::GoHome, PopupButtonType::RePlay})
                                  .SetAnimation(PopupAnimationType::Scale)
                                  .SetListener(listener)
                                  .Build());
        Container::Shell::OfferReplay();
    }
}

// Serves the endings without a playable level, so GoHome is the only button. Without a popup
// service the title goes to the log and phase_ alone shows the state.
void StageManager::ShowInfoPopup(const std::string& title, const std::string& content) {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) {
        eng::Log::Error("StageManager: no popup service for '" + title + "'");
        return;
    }
    eng::Handle<StageManager> self(this);
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(title)
                          .SetContent(content)
                          .SetButtons({PopupButtonType::GoHome})
                          .SetAnimation(PopupAnimationType::Scale)
                          .SetListener([self](PopupButtonType t) {
                              if (StageManager* m = self.Get()) m->OnClickedMenu(t);
                          })
                          .Build());
}

// Every popup this class opens, the back-key menu included, sends its button here. Only Start is
// handled in this class; the shell takes the rest.
void StageManager::OnClickedMenu(PopupButtonType type) {
    using Container::SceneManageMent::SceneType;
    if (type == PopupButtonType::Start)
        StartGame();
    else  // the next level and the same one again are both the stage scene, at the stored level
        Container::Shell::OnMatchMenuButton(type == PopupButtonType::Next ? PopupButtonType::RePlay : type,
                                            SceneType::AlStage, "StageManager");
}

void StageManager::ShowMenu() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    auto* loc = Container::Localization::LocalizationManager::Instance();
    eng::Handle<StageManager> self(this);
    // Without a localization service the menu still opens, with empty texts.
    const auto text = [loc](std::string_view key) {
        return loc ? loc->GetText(std::string(key)) : std::string();
    };
    popups->ShowMatchMenu(text(Pvp::Texts::Menu), text(Pvp::Texts::MenuBody), [self](PopupButtonType t) {
        if (StageManager* m = self.Get()) m->OnClickedMenu(t);
    });
}

void StageManager::Update() {
    // The back key closes the menu as it closes a dialog; the start and result popups keep it (each is
    // left by its own buttons) and a second menu is refused.
    if (eng::Input::GetKeyDown(eng::Key::Escape)) {
        PopupManager* popups = PopupManager::Instance;
        if (!popups || !popups->Dismiss()) ShowMenu();
    }
    // Wiping every stored setting (the progress among them) is a tester's key, not a player's.
    if (Container::Shell::DevelopmentKeys() && eng::Input::GetKeyUp(eng::Key::Space)) {
        eng::Log::Info("StageManager: Space released: every stored setting is deleted");
        // The level in play keeps its number in nCurrentStage: after a wipe during level 7 a fresh
        // scene loads level 1, but clearing 7 first stores 8 again.
        eng::Engine::Current().settings().DeleteAll();
    }
}

void StageManager::RegisterDump() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    eng::Handle<StageManager> self(this);
    // The engine may call this after the manager is gone, so it works through the handle and then
    // returns an empty section.
    engine->AddDumpSection("stage", [self] {
        eng::Json d;
        StageManager* m = self.Get();
        if (!m) return d;
        d["phase"] = PhaseName(m->phase());
        d["stage"] = m->nCurrentStage;
        // The key is absent until GameOver has run, which keeps an undecided level apart from a
        // failed one.
        if (m->result()) d["cleared"] = *m->result();
        if (const StageHint* h = m->obj_Hint.Get()) d["hintUsed"] = h->used();
        // Before the load completes these are the default record's values; after a failed load
        // both keys are absent.
        if (m->stageData) {
            d["level"] = m->stageData->Level;
            d["map"] = m->stageData->MapNumber;
        }
        if (StagePlayer* p = m->obj_StagePlayer.Get()) {
            d["chance"] = p->Chance();
            d["step"] = p->nCurrentStep;
            if (Player* side = p->obj_Player.Get()) d["stones"] = side->GetAliveAlCount();
            if (Player* side = p->obj_Enemy.Get()) d["targets"] = side->GetAliveAlCount();
        }
        if (UIStageTopDisplay* u = m->obj_uiDisplay.Get()) d["time"] = u->time;
        if (PopupManager* popups = PopupManager::Instance) d["popup"] = popups->DumpBrief();
        return d;
    });
}

}  // namespace Stage
