/*
 * Runs the placement screen before a duel: a stone count is chosen, then taps on the board become
 * markers and stored positions. OnClicked_Ok puts the count in GameState and calls Init, which
 * reads it back as the stones each side has left. From then on Update turns taps into SetPosition
 * calls, each using up one stone of its side, and the start button appears shortly after the last
 * one. The hint coroutine runs alongside until a tap sets isClicked_.
 */
#include "game/modes/duel/pvp_position_setter.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/core/enum_manager.h"
#include "game/core/game_state.h"
#include "game/core/pointer_input.h"
#include "game/shell/scene_loader.h"

namespace Pvp {

using Container::SceneManageMent::SceneLoader;
using Container::SceneManageMent::SceneType;

namespace {
void SetShown(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* g = h.Get()) g->SetActive(on);
}

void SetNumber(const eng::Handle<eng::Text>& h, int value) {
    if (eng::Text* t = h.Get()) t->text = std::to_string(value);
}

/// Through the scene loader when there is one, else straight with the engine's own load.
void OpenScene(SceneType type) {
    if (SceneLoader* loader = SceneLoader::Instance()) {
        loader->LoadScene(type);
    } else {
        eng::SceneManager::LoadSceneAsync(std::string(Container::SceneManageMent::SceneName(type)),
                                          eng::LoadSceneMode::Single);
    }
}
}  // namespace

void PvPPositionSetter::OnClicked_Left() {
    // Tested before the change, so a click at the limit leaves both the count and its text alone.
    if (alNum - 1 < MIN_NUM) return;
    --alNum;
    SetNumber(text_AlNum, alNum);
}

void PvPPositionSetter::OnClicked_Right() {
    if (alNum + 1 > MAX_NUM) return;
    ++alNum;
    SetNumber(text_AlNum, alNum);
}

void PvPPositionSetter::OnClicked_Ok() {
    // Must come before Init, which fills both remaining counts from this value.
    GameState::SetTotalAlCnt(alNum);
    SetShown(panel_AlCnt, false);
    Init();
}

void PvPPositionSetter::Init() {
    if (EnumManager::playerMode == EnumManager::PlayerMode::ePvsP) {
        SetShown(panel_1ps, true);
        SetShown(panel_2ps, true);
    } else {
        SetShown(panel_1ps, true);
        SetShown(panel_2ps, false);
        SetShown(fx_Line, true);
    }
    totalCnt_1ps = GameState::TotalAlCnt();
    totalCnt_2ps = GameState::TotalAlCnt();
    SetNumber(text_1psNum, totalCnt_1ps);
    SetNumber(text_2psNum, totalCnt_2ps);
    GameState::Init();
    GameState::CreateArray();
    isClicked_ = false;
    // Stopping the routine by name keeps a second Init from leaving two hint loops running.
    // isClicked_ is cleared first because the loop ends as soon as it finds it true.
    StopCoroutine("ShowInfoTouch");
    StartCoroutine(ShowInfoTouch(), "ShowInfoTouch");
}

void PvPPositionSetter::Update() {
    if (eng::Input::GetKeyUp(eng::Key::Escape)) {
        // Nothing else is handled in this frame, so a tap arriving together with the back key
        // places no stone.
        GoHome();
        return;
    }

    // A press on a button or panel belongs to the UI, not to the board behind it.
    if (eng::Input::GetMouseButtonDown(0) && !PointerInput::IsOverUI()) {
        if (auto ray = PointerInput::MainCameraRay(eng::Input::mousePosition())) {
            eng::RaycastHit hit;
            if (eng::Physics::Raycast(*ray, hit) && hit.gameObject) {
                SetHint(0, false);
                SetHint(1, false);
                // Only the marker and the stored position are raised. The spacing test can take
                // the unraised point because it ignores height.
                const eng::Vec3 raised = hit.point + eng::Vec3(0, kRaise, 0);
                // A tap beside a placed stone is a tap on that stone: two stones never share a spot.
                if (!NearPlacedMarker(hit.point)) {
                    if (hit.gameObject->CompareTag("MyArea")) {
                        // The tag of the object hit decides the side. Against the computer a tap
                        // on "2PArea" places nothing; it hides the hints but leaves isClicked_
                        // unset, so they come back.
                        SetPosition(raised, true);
                    } else if (EnumManager::playerMode == EnumManager::PlayerMode::ePvsP &&
                               hit.gameObject->CompareTag("2PArea")) {
                        SetPosition(raised, false);
                    }
                }
            }
        }
    }

    if (eng::GameObject* line = Line.Get()) {
        if (auto* mesh = line->GetComponentInChildren<eng::MeshRenderer>(true)) {
            const float f = eng::Mathf::Clamp01(10.0f * eng::Time::deltaTime());
            mesh->color = glm::mix(eng::Color(0, 0, 0, 1), eng::Color(0, 0, 0, 0), f);
        }
    }
}

bool PvPPositionSetter::NearPlacedMarker(const eng::Vec3& point) const {
    const eng::GameObject* root = root_Al.Get();
    if (!root) return false;
    // Markers of both sides hang under this root, so a tap is also kept clear of the other side's
    // stones. Distance is measured on the board plane (x and z), and a gap of exactly
    // kMarkerSpacing is accepted.
    for (int i = 0; i < root->transform().childCount(); ++i) {
        const eng::Vec3 p = root->transform().GetChild(i)->position();
        const eng::Vec2 d(p.x - point.x, p.z - point.z);
        if (glm::length(d) < kMarkerSpacing) return true;
    }
    return false;
}

void PvPPositionSetter::SetPosition(const eng::Vec3& clickedPos, bool is1ps) {
    isClicked_ = true;
    int& remaining = is1ps ? totalCnt_1ps : totalCnt_2ps;
    // A side with no stones left ignores further taps. This also means the code below sees a count
    // reach zero only once, so the start routine isn't launched again by extra taps.
    if (remaining <= 0) return;

    if (const eng::GameObject* tpl = al.Get()) {
        eng::GameObject* root = root_Al.Get();
        eng::GameObject* g = eng::Instantiate(*tpl, root ? &root->transform() : nullptr);
        // Both sides share one running number: with cnt at 3, a tap by side 1 and then one by side
        // 2 give "Al_1ps_3" and "Al_2ps_4".
        g->name = (is1ps ? "Al_1ps_" : "Al_2ps_") + std::to_string(cnt);
        const size_t m = is1ps ? 0 : 1;
        if (m < al_mat.size()) al_mat[m].ApplyTo(*g);
        g->SetActive(true);
        ++cnt;
        g->transform().SetPosition(clickedPos);
    }
    // Stored even when there is no template to clone, so the remaining count and the stored
    // positions stay in step.
    GameState::AddPos(clickedPos, is1ps);
    --remaining;
    SetNumber(is1ps ? text_1psNum : text_2psNum, remaining);

    // With two people both counts must be used up, in whichever order; against the computer side
    // 2's count never falls, so only side 1's is tested.
    if (EnumManager::playerMode == EnumManager::PlayerMode::ePvsP) {
        if (totalCnt_1ps == 0 && totalCnt_2ps == 0) StartCoroutine(CoShowStartLater(), "ShowStart");
    } else if (totalCnt_1ps == 0) {
        StartCoroutine(CoShowStartLater(), "ShowStart");
        if (eng::GameObject* fx = fx_Line.Get(); fx && fx->activeSelf()) fx->SetActive(false);
    }
}

eng::Routine PvPPositionSetter::CoShowStartLater() {
    co_await eng::Wait::Seconds{kShowStartDelay};
    ShowStart();
}

void PvPPositionSetter::ShowStart() { SetShown(btn_Start, true); }

void PvPPositionSetter::SetHint(int index, bool on) {
    // A list with fewer than two hints is allowed: the missing one is skipped.
    if (index < static_cast<int>(info_Touch.size())) SetShown(info_Touch[index], on);
}

void PvPPositionSetter::ShowHint(int index, float xMin, float xMax, float yFrom, float yTo) {
    if (index >= static_cast<int>(info_Touch.size())) return;
    eng::GameObject* hint = info_Touch[index].Get();
    if (!hint) return;
    const float x = eng::Rand::Range(xMin, xMax);
    const float y = eng::Rand::Range(yFrom, yTo);
    if (auto* rt = hint->GetComponent<eng::RectTransform>()) rt->anchoredPosition = {x, y};
    hint->SetActive(true);
}

eng::Routine PvPPositionSetter::ShowInfoTouch() {
    co_await eng::Wait::Seconds{2.0f};
    // Each round shows side 1's hint for one second and hides it for one, then does the same for
    // side 2 when two people play, so a round lasts two or four seconds.
    for (;;) {
        if (isClicked_) {
            SetHint(0, false);
            SetHint(1, false);
            co_return;
        }
        ShowHint(0, -200, 200, -90, -273);
        co_await eng::Wait::Seconds{1.0f};
        SetHint(0, false);
        co_await eng::Wait::Seconds{1.0f};
        // isClicked_ is tested again because two seconds have passed since the top of the round; a
        // tap in between must not be followed by a new hint.
        if (EnumManager::playerMode == EnumManager::PlayerMode::ePvsP && !isClicked_) {
            ShowHint(1, -200, 200, 175, 330);
            co_await eng::Wait::Seconds{1.0f};
            SetHint(1, false);
            co_await eng::Wait::Seconds{1.0f};
        }
    }
}

void PvPPositionSetter::StartGame() { OpenScene(SceneType::AlPvp_Baduk_Game); }

void PvPPositionSetter::RePosition() { OpenScene(SceneType::AlPvP_Baduk_Setting); }

void PvPPositionSetter::GoHome() { OpenScene(SceneType::AlPvP_Robby); }

}  // namespace Pvp
