/*
 * Draws the aim of a flick: a ring under the stone and, when a shot would result, an arrow built
 * from a shaft and a head. LateUpdate decides what to draw, preferring the stone that Holding
 * finds in a controller's hand over a shot stored earlier by ShowShot, and passes it to Draw or
 * calls Hide. The three parts are created inactive in Awake and then moved, scaled and switched on
 * or off. A force is reduced to a fraction from 0 to 1, which sets the arrow's length, width and
 * colour; a negative fraction means the ring alone.
 */
#include "game/modes/duel/flick_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/cylinder_collider.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/shell/player_settings.h"
#include "game/ui/palette.h"

namespace Pvp {

namespace {
// Created inactive, so a part stays out of sight until Draw has placed it. Shadows are off because
// the parts are marks laid over the board.
eng::GameObject* Part(const char* name, eng::Transform& parent, const char* mesh, const char* material) {
    eng::GameObject* g = eng::GameObject::Create(name, &parent);
    auto* mr = g->AddComponent<eng::MeshRenderer>();
    mr->meshName = mesh;
    mr->materialName = material;
    mr->castShadows = false;
    mr->receiveShadows = false;
    g->SetActive(false);
    return g;
}

// Blends all four channels, alpha included. It does not clamp t, so callers must keep it within 0
// to 1.
eng::Color Mix(const eng::Color& a, const eng::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Radius of a stone's footprint: its cylinder collider, scaled.
float StoneRadius(const Al& al) {
    // Fallback for a stone without a cylinder collider; the scale below applies to it as well.
    float r = 0.4f;
    if (auto* c = al.gameObject()->GetComponent<eng::CylinderCollider>()) r = c->radius;
    const eng::Vec3 s = al.transform().lossyScale();
    // The larger horizontal scale wins, so the ring surrounds an unevenly scaled stone; the
    // absolute values keep a mirrored one from giving a negative radius.
    return r * std::max(std::abs(s.x), std::abs(s.z));
}
}  // namespace

// Reads the drag as it stands now, so the result changes with time even while the finger rests.
// The -1 for a short drag is what makes LateUpdate leave out the arrow.
float FlickAim::ForceFraction(const AlController& c) {
    const float distance = eng::Vector3::Distance(c.endPos, c.prevPos);
    if (distance < AlController::MIN_DISTANCE) return -1;
    return FractionOfStrength(
        AlController::ShotStrength(distance, static_cast<float>(c.sw.ElapsedMilliseconds())));
}

eng::Color FlickAim::ArrowColor(float fraction) {
    const eng::Color gold = Palette::kAimWeak, orange = Palette::kPrimary, red = Palette::kJanggiRed;
    // Two blends that meet at orange: 0.25 gives a colour halfway from gold to orange, 0.5 gives
    // orange, and 0.75 is halfway from orange to red.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return f < 0.5f ? Mix(gold, orange, f * 2) : Mix(orange, red, (f - 0.5f) * 2);
}

void FlickAim::Awake() {
    ring_ = eng::Handle<eng::GameObject>(Part("AimRing", transform(), Look::kRingMesh, Look::kGlowMaterial));
    shaft_ =
        eng::Handle<eng::GameObject>(Part("AimShaft", transform(), Look::kDecalMesh, Look::kAimMaterial));
    head_ =
        eng::Handle<eng::GameObject>(Part("AimHead", transform(), Look::kArrowHeadMesh, Look::kAimMaterial));
    // The ring's colour is fixed here, while Draw tints the shaft and head anew to follow the
    // force.
    if (auto* mr = ring_->GetComponent<eng::MeshRenderer>())
        mr->color = eng::Color(1.0f, 0.68f, 0.28f, 0.95f);
}

FlickAim::FlickAim() : surfaceY(Look::kBoardTop) {}

AlController* FlickAim::Holding() const {
    auto holding = [](const Player* p) {
        AlController* c = p ? p->mController.Get() : nullptr;
        return c && c->IsPicking() && c->curAl ? c : nullptr;
    };
    // A live manager takes precedence: when neither of its sides holds a stone the answer is null
    // and the sides object is not searched.
    if (const PvpGameManager* m = manager.Get()) {
        for (const eng::Handle<Player>& h : {m->obj_Player1, m->obj_Player2})
            if (AlController* c = holding(h.Get())) return c;
        return nullptr;
    }
    if (const eng::GameObject* root = sides.Get())
        for (int i = 0; i < root->transform().childCount(); ++i)
            if (AlController* c = holding(root->transform().GetChild(i)->gameObject().GetComponent<Player>()))
                return c;
    return nullptr;
}

void FlickAim::Hide() {
    for (auto* g : {ring_.Get(), shaft_.Get(), head_.Get()})
        if (g && g->activeSelf()) g->SetActive(false);
    // An arrow length of 0 stands for no arrow; direction and colour keep their last values.
    length_ = 0;
}

bool FlickAim::ringShown() const { return ring_ && ring_->activeSelf(); }
bool FlickAim::arrowShown() const { return shaft_ && shaft_->activeSelf(); }

float FlickAim::FractionOfStrength(float strength) {
    // The weakest shot is the shortest valid drag at the longest time, the strongest the longest
    // drag at the shortest time. A strength halfway between the two gives 0.5, and values outside
    // are clamped.
    const float weakest = AlController::ShotStrength(AlController::MIN_DISTANCE, AlController::MAX_DRAGTIME);
    const float strongest =
        AlController::ShotStrength(AlController::MAX_DISTANCE, AlController::MIN_DRAGTIME);
    return std::clamp((strength - weakest) / (strongest - weakest), 0.0f, 1.0f);
}

// Stores the request for LateUpdate to draw; a later call replaces it.
void FlickAim::ShowShot(const Al& al, const eng::Vec3& shot, float seconds) {
    shownAl_ = eng::Handle<Al>(const_cast<Al*>(&al));
    shownShot_ = shot;
    shownUntil_ = eng::Time::time() + seconds;
}

bool FlickAim::shotShown() const { return showingShot_; }

void FlickAim::LateUpdate() {
    AlController* c = Holding();
    const Al* al = c ? c->curAl.Get() : nullptr;
    // Cleared on each pass, so shotShown is true just when this pass draws the stored shot.
    showingShot_ = false;
    if (!ring_ || !shaft_ || !head_) return;
    if (!al) {
        // No stone in hand: a shown shot while its time lasts.
        const Al* shown = shownAl_.Get();
        eng::Vec3 dir = shownShot_;
        // The arrow lies flat, so height is dropped from the direction; the force below still uses
        // the shot's full length. A shot with almost no horizontal part is hidden, since it has no
        // direction to normalize.
        dir.y = 0;
        if (shown && !shown->IsDie() && eng::Time::time() < shownUntil_ &&
            eng::Vector3::Magnitude(dir) > 1e-4f) {
            showingShot_ = true;
            Draw(*shown, eng::Vector3::Normalized(dir),
                 FractionOfStrength(eng::Vector3::Magnitude(shownShot_)));
        } else {
            Hide();
        }
        return;
    }
    const float force = ForceFraction(*c);
    eng::Vec3 dir = c->endPos - c->prevPos;
    dir.y = 0;
    // Too short a drag cancels: no arrow promises a shot. A player who turned the aim arrow off in the
    // settings sees the ring alone.
    const bool arrow =
        force >= 0 && eng::Vector3::Magnitude(dir) >= 1e-4f && Container::Shell::PlayerSettings::AimAssist();
    // Without an arrow the forward vector is a filler: Draw returns on the negative force before
    // it reads the direction.
    Draw(*al, arrow ? eng::Vector3::Normalized(dir) : eng::Vec3(0, 0, 1), arrow ? force : -1);
}

void FlickAim::Draw(const Al& al, eng::Vec3 direction, float force) {
    const eng::Vec3 centre = al.transform().position();
    const float radius = StoneRadius(al);
    // The ring lies on the board just under the stone's rim; a slow breath keeps it alive.
    const float breath = 1.0f + 0.04f * std::sin(static_cast<float>(eng::Time::unscaledTime()) * 6.0f);
    // Raised slightly so that the ring does not share a plane with the surface. Its size swings by
    // 4 % either way and runs on unscaled time.
    ring_->transform().SetPosition({centre.x, surfaceY + 0.004f, centre.z});
    ring_->transform().localScale = eng::Vec3(radius * 3.0f * breath, 1, radius * 3.0f * breath);
    if (!ring_->activeSelf()) ring_->SetActive(true);
    if (force < 0) {
        for (auto* g : {shaft_.Get(), head_.Get()})
            if (g->activeSelf()) g->SetActive(false);
        length_ = 0;
        return;
    }
    direction_ = direction;
    // At force 0.5 the length is 0.6 + 3.4 * 0.5 = 2.3; the head takes 0.525 of it and the shaft
    // the remaining 1.775.
    length_ = kMinArrow + (kMaxArrow - kMinArrow) * force;
    color_ = ArrowColor(force);
    const float width = 0.22f + 0.14f * force;
    const float headLength = 0.45f + 0.15f * force;
    // Above the tallest piece, so that it sorts after their printed faces; its material ignores depth,
    // so the arrow reads over every stone it crosses.
    const float y = surfaceY + kArrowLift;
    // Turns the parts' z axis along the shot, which is why their length goes into the z scale and
    // their width into x.
    const eng::Quat facing = eng::Rotation::LookRotation(direction_, {0, 1, 0});
    // Starts just outside the stone's edge, so the arrow does not cover the stone it belongs to.
    const eng::Vec3 start = centre + direction_ * (radius + 0.08f);
    const float shaftLength = std::max(0.05f, length_ - headLength);
    const eng::Vec3 shaftMid = start + direction_ * (shaftLength * 0.5f);
    shaft_->transform().SetPosition({shaftMid.x, y, shaftMid.z});
    shaft_->transform().SetRotation(facing);
    shaft_->transform().localScale = eng::Vec3(width, 1, shaftLength);
    // The head's centre sits half a head beyond the shaft's end, so the two parts meet without a
    // gap.
    const eng::Vec3 tip = start + direction_ * (shaftLength + headLength * 0.5f);
    head_->transform().SetPosition({tip.x, y, tip.z});
    head_->transform().SetRotation(facing);
    head_->transform().localScale = eng::Vec3(width * 2.3f, 1, headLength);
    for (auto* g : {shaft_.Get(), head_.Get()}) {
        if (auto* mr = g->GetComponent<eng::MeshRenderer>())
            mr->color = eng::Color(color_.r, color_.g, color_.b, 0.92f);
        if (!g->activeSelf()) g->SetActive(true);
    }
}

}  // namespace Pvp
