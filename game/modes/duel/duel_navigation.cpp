#include "game/modes/duel/duel_navigation.h"

#include <cmath>

#include "engine/render/camera_component.h"
#include "engine/render/image.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui.h"
#include "game/camera/navigator_camera_rig.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/duel/navigation_texts.h"
#include "game/services/localization_text.h"
#include "game/ui/palette.h"

namespace Pvp {

namespace {
void EnableCamera(eng::Component* owner, bool on) {
    if (!owner) return;
    if (auto* cam = owner->gameObject()->GetComponent<eng::Camera>()) cam->SetEnabled(on);
}
}  // namespace

void DuelNavigation::Start() {
    if (eng::GameObject* c = cue.Get()) c->SetActive(false);
    eng::Toggle* t = toggle.Get();
    if (!t) {
        eng::Log::Warning("DuelNavigation: no toggle; the view cannot be switched");
        return;
    }
    eng::Handle<DuelNavigation> self(this);
    token_ = t->onValueChanged.AddListener([self](bool on) {
        if (DuelNavigation* d = self.Get()) d->OnToggle(on);
    });
}

void DuelNavigation::OnDestroy() {
    if (eng::Toggle* t = toggle.Get()) t->onValueChanged.RemoveListener(token_);
}

void DuelNavigation::SyncToMatch() {
    Common::CameraNavigator* nav = navigator.Get();
    Common::MultiTouchCamera* match = matchCamera.Get();
    if (!nav || !match) return;
    if (eng::GameObject* from = match->m_Target.Get())
        if (eng::GameObject* to = nav->m_Target.Get())
            to->transform().SetPosition(from->transform().position());
    nav->UpdateValue_Dis(match->m_fDistance);
    nav->UpdateValue_RotX(match->m_fXSmooth);
    nav->UpdateValue_RotY(match->m_fYSmooth);
    nav->m_fXVelocity = nav->m_fYVelocity = nav->m_fDVelocity = 0;
}

void DuelNavigation::Show(bool navigatorCamera) {
    shown_ = navigatorCamera;
    EnableCamera(navigator.Get(), navigatorCamera);
    EnableCamera(matchCamera.Get(), !navigatorCamera);
}

void DuelNavigation::OnToggle(bool on) {
    on_ = on;
    if (eng::GameObject* c = cue.Get()) c->SetActive(on);
    // Two fingers belong to the navigator while it is on; the match camera takes them again after.
    if (Common::MultiTouchCamera* match = matchCamera.Get()) match->m_IsPossible = !on;
    if (on) {
        if (!shown_) {
            SyncToMatch();
            Show(true);
        }
        // Switched on again during the glide back: the navigator's own view comes back.
        returning_ = false;
        return;
    }
    if (!shown_) return;
    Common::CameraNavigator* nav = navigator.Get();
    if (!nav) {
        Show(false);
        return;
    }
    returning_ = true;
    returnTime_ = 0;
    returnFrom_ = nav->transform().position();
    returnFromRot_ = nav->transform().rotation();
}

void DuelNavigation::LateUpdate() {
    if (!returning_) return;
    Common::CameraNavigator* nav = navigator.Get();
    Common::MultiTouchCamera* match = matchCamera.Get();
    if (!nav || !match) {
        returning_ = false;
        Show(false);
        return;
    }
    // After both cameras have placed themselves this frame: towards where the match camera is now, so a
    // match camera still flying in is met where it flies.
    returnTime_ += eng::Time::unscaledDeltaTime();
    const float k = eng::Evaluate(eng::Ease::InOutSine, std::min(1.0f, returnTime_ / kReturnSeconds));
    eng::Transform& t = nav->transform();
    t.SetPosition(glm::mix(returnFrom_, match->transform().position(), k));
    t.SetRotation(glm::slerp(returnFromRot_, match->transform().rotation(), k));
    if (returnTime_ >= kReturnSeconds) {
        returning_ = false;
        Show(false);
    }
}

// ---- the scene's parts ----

namespace Kit {
namespace {
namespace T = NavigationTexts;

/// A circular arrow round a dot (the orbit), white on clear, anti-aliased by 4 x 4 supersampling.
eng::Image OrbitIcon(int size) {
    eng::Image img(size, size, {255, 255, 255, 0});
    const float c = size * 0.5f, r = size * 0.34f, w = size * 0.075f;
    const float gapFrom = 0.15f * eng::Mathf::PI, gapTo = 0.55f * eng::Mathf::PI;  // the arrow's opening
    // The arrowhead at the arc's end (angle gapFrom), pointing along the turn.
    const eng::Vec2 tip{c + r * std::cos(gapFrom), c - r * std::sin(gapFrom)};
    const eng::Vec2 along{-std::sin(gapFrom), -std::cos(gapFrom)};  // on along the turn, into the opening
    const eng::Vec2 out{std::cos(gapFrom), -std::sin(gapFrom)};
    const eng::Vec2 head[3] = {tip + along * (size * 0.2f), tip - out * (size * 0.16f),
                               tip + out * (size * 0.16f)};
    auto inHead = [&](eng::Vec2 p) {
        auto side = [](eng::Vec2 a, eng::Vec2 b, eng::Vec2 q) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        const float d0 = side(head[0], head[1], p), d1 = side(head[1], head[2], p),
                    d2 = side(head[2], head[0], p);
        return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    };
    auto inside = [&](eng::Vec2 p) {
        const eng::Vec2 d = p - eng::Vec2(c, c);
        const float len = glm::length(d);
        if (len < size * 0.09f) return true;  // the dot
        float a = std::atan2(-d.y, d.x);
        if (a < 0) a += 2 * eng::Mathf::PI;
        const bool onArc = std::fabs(len - r) < w && !(a > gapFrom && a < gapTo);
        return onArc || inHead(p);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside({x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4});
            img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(hits * 255 / 16)});
        }
    return img;
}

std::string OrbitSprite() {
    const std::string name = "Duel/Orbit";
    if (auto* ui = eng::UiSystem::Find())
        if (!ui->sprites().Find(name)) {
            constexpr int kSize = 96;
            ui->sprites().Add(name, Look::UiPixelsShown() ? OrbitIcon(kSize) : eng::Image(kSize, kSize, {}),
                              {}, 2.0f);
        }
    return name;
}

eng::Toggle* MakeToggle(eng::GameObject* canvas) {
    using namespace eng;
    Toggle* toggle = Container::Localization::LocalizedToggle(
        "Toggle_CameraNav", canvas, Ui::AnchoredAt({0, 0}, {24, 36}, {200, 96}), T::Toggle,
        {.offColor = Palette::kSecondary,
         .onColor = Palette::kPrimary,
         .offTextColor = Palette::kWhite,
         .onTextColor = Palette::kWhite,
         .radius = 48,
         .fontSize = 32});
    // Room for the icon on the left of both labels (off and on).
    for (Text* label : toggle->gameObject()->GetComponentsInChildren<Text>(true))
        if (auto* rt = label->gameObject()->GetComponent<RectTransform>()) rt->SetOffsetMin({80, 6});
    UiImage* icon =
        Ui::CreateImage("Icon", toggle->gameObject(), Ui::AnchoredAt({0, 0.5f}, {22, 0}, {52, 52}),
                        Palette::kWhite, OrbitSprite());
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    return toggle;
}

eng::GameObject* MakeCue(eng::GameObject* canvas) {
    using namespace eng;
    using Container::Localization::LocalizedLabel;
    GameObject* cue = Ui::CreateElement("NavigationCue", canvas, Ui::Stretch());
    // A frame round the whole screen in the toggle's colour, breathing.
    UiImage* frame = Ui::CreateImage("Frame", cue, Ui::Stretch(), Palette::kPrimary, Sprites::Outline(28, 8),
                                     ImageType::Sliced);
    frame->raycastTarget = false;
    frame->gameObject()->AddComponent<DuelPulse>()->minAlpha = 0.45f;
    // The note beside the toggle (clear of the flick hint above it): what the fingers do now, and how to
    // get the flick back.
    GameObject* note = Ui::CreateElement("Note", cue, Ui::AnchoredAt({1, 0}, {-20, 24}, {456, 120}));
    UiImage* back = Ui::CreateImage("Back", note, Ui::Stretch(), Palette::kChipOnTable, Sprites::Rounded(24),
                                    ImageType::Sliced);
    back->raycastTarget = false;
    const LabelDesc title{
        .fontSize = 28, .color = Palette::kPrimary, .bold = true, .bestFit = true, .wrap = false};
    LocalizedLabel("Title", note, Ui::Top(36, 8, 16), T::CueTitle, title)->raycastTarget = false;
    const LabelDesc line{.fontSize = 22, .color = Palette::kPanel, .bestFit = true, .wrap = false};
    LocalizedLabel("Gestures", note, Ui::Top(30, 46, 16), T::CueGestures, line)->raycastTarget = false;
    LabelDesc hint = line;
    hint.color = Palette::kPanelBorder;
    LocalizedLabel("Back", note, Ui::Top(28, 80, 16), T::CueBack, hint)->raycastTarget = false;
    for (Text* t : note->GetComponentsInChildren<Text>(true)) {
        t->minSize = 14;
        t->maxSize = t->fontSize;
    }
    return cue;
}
}  // namespace

DuelNavigation* MakeNavigation(const MatchView& view, const Hud& hud) {
    eng::Toggle* toggle = MakeToggle(hud.canvas);
    eng::GameObject* cue = MakeCue(hud.canvas);
    Common::CameraNavigator* nav = Common::BuildNavigatorCamera(
        {.fieldOfView = kFieldOfView, .minDistance = 8, .maxDistance = 30, .toggle = toggle});
    // Straight down is the match view: the orbit may come back to it.
    nav->m_nYMaxLimit = 90;
    // Made after both cameras, so its glide back sees where each has placed itself this frame.
    auto* glue = eng::GameObject::Create("DuelNavigation")->AddComponent<DuelNavigation>();
    glue->navigator = eng::Handle<Common::CameraNavigator>(nav);
    glue->matchCamera = eng::Handle<Common::MultiTouchCamera>(view.navigator);
    glue->toggle = eng::Handle<eng::Toggle>(toggle);
    glue->cue = eng::Handle<eng::GameObject>(cue);
    return glue;
}

}  // namespace Kit
}  // namespace Pvp
