/*
 * Builds two picture scenes in code and drives them by the clock: four sample boards shown in
 * turn, and a scripted flick with simulated physics. Both builders first make a Looks, the shared
 * meshes and materials, then place lights, boards, stones and cameras that draw into a horizontal
 * band of the window. StudioSwitcher and FilmDirector hold handles to the built objects and read
 * Time::time() on each update, so the picture follows elapsed time and not a frame count. In the
 * film the director places finger and arrow directly, but moves the stone only by giving it one
 * velocity at the release.
 */
#include "game/scenes/robby_studio.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "game/core/board_grids.h"
#include "game/ui/palette.h"

namespace RobbyStudio {
namespace {
using namespace eng;

// Sizes shared by the stone mesh and its collider. The centre height is half of kStoneH plus
// 0.001, which puts a stone just clear of the board top at y = 0.
constexpr float kStoneR = 0.4f, kStoneH = 0.2f, kStoneY = 0.101f;

// Handles shared by the models of one scene. Without a renderer they keep their defaults, and the
// builders pass them on just the same.
struct Looks {
    MeshHandle stone, piece, cap, glow, cone, unitBox;
    MaterialHandle goWood, janggiWood, laneWood, stageWood, rim;
    MaterialHandle black, white, red, blue, cream, target, goal, startLine, glowMat, arrowMat;
};

Looks MakeLooks() {
    Looks l;
    auto* rs = RenderSystem::Find();
    Renderer* r = rs ? rs->renderer() : nullptr;
    if (!r) return l;  // headless: the scene is built, nothing is drawn
    // The print callback draws into the wood image before the texture is made from it, so grid
    // lines are part of the surface and need no geometry. The lane passes an empty callback and
    // stays bare wood.
    auto woodMat = [&](const WoodDesc& d, auto&& print, Vec2 uvScale = {1, 1}) {
        Image img = MakeWoodImage(d);
        print(img);
        return r->CreateMaterial(
            {.texture = r->CreateTexture(img), .uvScale = uvScale, .specular = 0.12f, .shininess = 24});
    };
    l.goWood = woodMat({}, [](Image& i) { Boards::DrawGoGrid(i, {}); });
    l.janggiWood = woodMat({.light = Palette::kJanggiWood, .grain = Palette::kPreviewJanggiGrain, .seed = 11},
                           [](Image& i) { Boards::DrawJanggiGrid(i, {}); });
    l.laneWood = woodMat({.width = 512,
                          .height = 1024,
                          .light = Palette::kGoGrain,
                          .grain = Palette::kPreviewLineGrain,
                          .streaks = 12,
                          .seed = 5},
                         [](Image&) {});
    l.stageWood =
        woodMat({.light = Palette::kGoWood, .grain = Palette::kPreviewGoGrain, .streaks = 20, .seed = 3},
                [](Image& i) { Boards::DrawGoGrid(i, {.lines = 9, .starRadius = 7}); });
    l.rim = r->CreateMaterial({.baseColor = Palette::kPreviewRim, .specular = 0.1f});
    l.stone = r->CreateMesh(MakeCylinder({.radius = kStoneR,
                                          .height = kStoneH,
                                          .bevel = 0.07f,
                                          .dome = 0.02f,
                                          .segments = 40,
                                          .bevelSegments = 4}));
    l.piece = r->CreateMesh(
        MakeCylinder({.radius = 0.45f, .height = 0.22f, .bevel = 0.05f, .segments = 8, .bevelSegments = 2}));
    l.cap = r->CreateMesh(MakeCylinder({.radius = 0.3f, .height = 0.02f, .bevel = 0.0f, .segments = 8}));
    // A thin disc of radius 0.7 for under a stone of radius 0.4, so a ring 0.3 wide shows around
    // it.
    l.glow = r->CreateMesh(MakeCylinder({.radius = 0.7f, .height = 0.004f, .bevel = 0, .segments = 48}));
    // The rim at radius 0.32 is listed twice, once with the slanted normal and once facing down,
    // to keep a hard edge between side and base. The cone is 1 high and centred on its origin; the
    // arrow head's offset in FilmDirector depends on that.
    l.cone = r->CreateMesh(MakeLathe({{0.0f, 0.5f, {0.9f, 0.45f}},
                                      {0.32f, -0.5f, {0.9f, 0.45f}},
                                      {0.32f, -0.5f, {0, -1}},
                                      {0.0f, -0.5f, {0, -1}}},
                                     24));
    l.unitBox = r->CreateMesh(MakeBox({}));
    l.black = r->CreateMaterial(
        {.baseColor = Palette::kBlackStone, .specular = 0.55f, .shininess = 80, .rim = 0.2f});
    l.white = r->CreateMaterial(
        {.baseColor = Palette::kWhiteStone, .specular = 0.35f, .shininess = 60, .rim = 0.35f});
    l.red = r->CreateMaterial(
        {.baseColor = Palette::kJanggiRed, .specular = 0.3f, .shininess = 40, .rim = 0.25f});
    l.blue = r->CreateMaterial(
        {.baseColor = Palette::kJanggiBlue, .specular = 0.3f, .shininess = 40, .rim = 0.25f});
    l.cream = r->CreateMaterial({.baseColor = Palette::kPreviewCream, .specular = 0.2f});
    l.target =
        r->CreateMaterial({.baseColor = Palette::kDanger, .specular = 0.4f, .shininess = 50, .rim = 0.25f});
    l.goal = r->CreateMaterial({.baseColor = Palette::kPrimary, .shading = Shading::Unlit});
    l.startLine = r->CreateMaterial({.baseColor = Palette::kPanel, .shading = Shading::Unlit});
    l.glowMat = r->CreateMaterial(
        {.baseColor = {0.89f, 0.40f, 0.18f, 0.32f}, .shading = Shading::Unlit, .blend = BlendMode::Additive});
    // Plain white, because the arrow's tint comes from the MeshRenderer color that FilmDirector
    // sets while the arrow shows.
    l.arrowMat = r->CreateMaterial({.baseColor = {1, 1, 1, 1}, .shading = Shading::Unlit});
    return l;
}

// Position and scale are local to the parent. The object is returned so that callers can turn its
// shadows off, hang children on it or add physics.
GameObject* Model(const std::string& name, Transform* parent, MeshHandle mesh, MaterialHandle mat, Vec3 at,
                  Vec3 scale = {1, 1, 1}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = at;
    g->transform().localScale = scale;
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->material = mat;
    return g;
}

/// A board: its wooden slab (top at y = 0) and a darker edge band under the top.
GameObject* Board(const Looks& l, Transform* parent, MaterialHandle wood, Vec2 size, float thick = 0.5f) {
    auto* rs = RenderSystem::Find();
    Renderer* r = rs ? rs->renderer() : nullptr;
    // Each board gets its own mesh because the sizes differ. The sides use only a 0.03 strip of
    // the texture, not the whole printed grid squeezed into the slab's thickness.
    MeshHandle mesh =
        r ? r->CreateMesh(MakeBox({.size = {size.x, thick, size.y}, .sideUv = {0, 0, 1, 0.03f}}))
          : MeshHandle{};
    GameObject* g = Model("Board", parent, mesh, wood, {0, -thick * 0.5f, 0});
    g->GetComponent<MeshRenderer>()->castShadows = false;
    // Local to the slab's centre: half the slab plus half the band's own 0.12 puts the band
    // directly against the underside. It is 0.3 smaller in each direction, so it is set back 0.15
    // per side.
    Model("Base", &g->transform(), l.unitBox, l.rim, {0, -thick * 0.5f - 0.06f, 0},
          {size.x - 0.3f, 0.12f, size.y - 0.3f})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    return g;
}

GameObject* Stone(const Looks& l, Transform* parent, MaterialHandle mat, Vec2 xz,
                  const std::string& name = "Stone") {
    return Model(name, parent, l.stone, mat, {xz.x, kStoneY, xz.y});
}

/// A Janggi piece: an octagonal body; the red side carries a cream ring on top.
void Piece(const Looks& l, Transform* parent, bool red, Vec2 xz) {
    GameObject* g =
        Model(red ? "RedPiece" : "BluePiece", parent, l.piece, red ? l.red : l.blue, {xz.x, 0.111f, xz.y});
    // Half of the octagon's 45 degree step, which swaps the directions of its corners and flat
    // sides. The caps below are children and turn with it.
    g->transform().SetLocalEulerAngles({0, 22.5f, 0});
    if (red) {
        // Both caps are sunk slightly into the body, whose top is 0.11 above its centre. The ring
        // ends at 0.122 and the inner disc at 0.128, so the red disc, 0.3 * 0.78 = 0.234 in
        // radius, covers the cream one except for its rim.
        Model("Ring", &g->transform(), l.cap, l.cream, {0, 0.112f, 0});
        Model("Inner", &g->transform(), l.cap, l.red, {0, 0.118f, 0}, {0.78f, 1, 0.78f});
    }
}

void Lights(Transform* parent) {
    GameObject* key = GameObject::Create("KeyLight", parent);
    key->transform().SetEulerAngles({55, 30, 0});
    auto* k = key->AddComponent<Light>();
    k->shadowRadius = 10;
    // A weak bluish light from nearly the opposite side (yaw 220 against 30) lifts the dark sides.
    // It casts no shadows, so the key light's remain the only ones.
    GameObject* fill = GameObject::Create("FillLight", parent);
    fill->transform().SetEulerAngles({40, 220, 0});
    auto* f = fill->AddComponent<Light>();
    f->color = {0.7f, 0.8f, 1.0f, 1.0f};
    f->intensity = 0.35f;
    f->shadows = false;
}

Camera* BandCamera(Transform* parent, Vec3 at, Vec3 lookAt, float fov, int bandBottom, int bandHeight) {
    GameObject* g = GameObject::Create("StudioCamera", parent);
    g->tag = "MainCamera";
    g->transform().localPosition = at;
    // Needs the position set above, since the viewing direction is worked out from it.
    g->transform().LookAt(lookAt);
    auto* cam = g->AddComponent<Camera>();
    cam->fieldOfView = fov;
    cam->clearFlags = ClearMode::Gradient;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 80;
    // The rect is in fractions of the window, while the bands are given in rows of a 1280 high
    // one. The card band becomes 388 / 1280 = 0.303 for the bottom and 504 / 1280 = 0.394 for the
    // height.
    cam->rect = {0, bandBottom / 1280.0f, 1, bandHeight / 1280.0f};
    return cam;
}

GameObject* BadukBoard(const Looks& l) {
    GameObject* root = GameObject::Create("Baduk");
    Board(l, &root->transform(), l.goWood, {10, 10});
    const Vec2 blacks[] = {{-2.6f, -2.9f}, {-0.6f, -3.4f}, {1.4f, -2.6f}, {3.0f, -3.6f}, {0.4f, -1.2f}};
    const Vec2 whites[] = {{-2.9f, 2.2f}, {-1.0f, 3.1f}, {1.0f, 1.7f}, {2.7f, 2.9f}, {-0.3f, 0.6f}};
    for (Vec2 p : blacks) Stone(l, &root->transform(), l.black, p);
    for (Vec2 p : whites) Stone(l, &root->transform(), l.white, p);
    BandCamera(&root->transform(), {0, 9.6f, -8.6f}, {0, -0.9f, 0.4f}, 42, kCardBandBottom, kCardBandHeight);
    return root;
}

GameObject* JanggiBoard(const Looks& l) {
    GameObject* root = GameObject::Create("Janggi");
    Board(l, &root->transform(), l.janggiWood, {9.2f, 10});
    // Grid points: files 1.05 apart from x = -4.2, ranks 0.98 apart from z = -4.4 (the printed grid).
    auto at = [](int file, int rank) { return Vec2(-4.0f + file * 1.0f, -4.4f + rank * 0.978f); };
    // Red stands on the ranks nearer the camera and blue mirrors it about z = 0: rank 3 lies at
    // -4.4 + 3 * 0.978 = -1.466, rank 6 at 1.468.
    for (int f : {0, 2, 4, 6, 8}) Piece(l, &root->transform(), true, at(f, 3));
    for (int f : {1, 7}) Piece(l, &root->transform(), true, at(f, 2));
    Piece(l, &root->transform(), true, at(4, 1));
    for (int f : {0, 2, 4, 6, 8}) Piece(l, &root->transform(), false, at(f, 6));
    for (int f : {1, 7}) Piece(l, &root->transform(), false, at(f, 7));
    Piece(l, &root->transform(), false, at(4, 8));
    BandCamera(&root->transform(), {0, 9.4f, -8.8f}, {0, -0.9f, 0.3f}, 44, kCardBandBottom, kCardBandHeight);
    return root;
}

GameObject* LineBoard(const Looks& l) {
    GameObject* root = GameObject::Create("Line");
    Board(l, &root->transform(), l.laneWood, {3.4f, 18});
    // The lines are thin boxes sunk slightly into the board: centred at 0.004 and 0.01 thick, they
    // rise to 0.009, which keeps their top face off the wood's plane.
    Model("StartLine", &root->transform(), l.unitBox, l.startLine, {0, 0.004f, -7.0f}, {3.4f, 0.01f, 0.08f});
    Model("GoalLine", &root->transform(), l.unitBox, l.goal, {0, 0.004f, 4.6f}, {3.4f, 0.01f, 0.24f});
    // Stones on both sides of the goal line, which covers z 4.48 to 4.72: black ends short of it
    // at 4.1, white begins past it at 4.9.
    Stone(l, &root->transform(), l.black, {-0.7f, 3.7f});
    Stone(l, &root->transform(), l.white, {0.6f, 5.3f});
    Stone(l, &root->transform(), l.red, {0.1f, 1.4f});
    Stone(l, &root->transform(), l.blue, {-0.3f, -3.9f});
    BandCamera(&root->transform(), {4.6f, 5.2f, -8.4f}, {0, -0.2f, 0.8f}, 46, kCardBandBottom,
               kCardBandHeight);
    return root;
}

GameObject* StageBoard(const Looks& l) {
    GameObject* root = GameObject::Create("Stage");
    Board(l, &root->transform(), l.stageWood, {8, 8}, 0.6f);
    const Vec2 targets[] = {{-2.0f, 1.8f}, {0.4f, 2.6f}, {2.2f, 1.2f}, {-0.8f, 0.4f}, {1.3f, -0.3f}};
    for (Vec2 p : targets) Stone(l, &root->transform(), l.target, p, "Target");
    GameObject* shooter = Stone(l, &root->transform(), l.black, {0.0f, -2.6f}, "Shooter");
    // Local to the shooter's centre at 0.101, so the disc lies at 0.003 and spans 0.001 to 0.005,
    // just above the wood.
    Model("Glow", &shooter->transform(), l.glow, l.glowMat, {0, -0.098f, 0})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    BandCamera(&root->transform(), {0, 8.4f, -7.6f}, {0, -0.8f, 0.2f}, 42, kCardBandBottom, kCardBandHeight);
    return root;
}

void BuildCardStudio(Scene&) {
    Looks l = MakeLooks();
    // The lights belong to no board, so they stay on whichever board is shown.
    Lights(nullptr);
    auto* sw = GameObject::Create("StudioSwitcher")->AddComponent<StudioSwitcher>();
    // The order here is the order of showing. The boards all stand at the origin and each owns its
    // camera, so switching a root on or off switches board and view together.
    for (GameObject* b : {BadukBoard(l), JanggiBoard(l), LineBoard(l), StageBoard(l)})
        sw->boards.push_back(Handle<GameObject>(b));
}

// ---- the film ----

GameObject* PhysicalStone(const Looks& l, MaterialHandle mat, Vec2 xz, const std::string& name) {
    GameObject* g = Stone(l, nullptr, mat, xz, name);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = 10;
    rb->drag = 1.5f;
    rb->angularDrag = 2.0f;
    // The collider takes the mesh's own radius and height, so stones meet where they are seen to
    // touch.
    auto* c = g->AddComponent<CylinderCollider>();
    c->radius = kStoneR;
    c->height = kStoneH;
    c->friction = 0.2f;
    c->bounciness = 0.6f;
    return g;
}

void BuildFilm(Scene&) {
    Looks l = MakeLooks();
    Lights(nullptr);
    GameObject* board = Board(l, nullptr, l.goWood, {10, 10});
    auto* bc = board->AddComponent<BoxCollider>();
    // Must match the slab: 10 by 10 and Board's default thickness of 0.5. The board object sits at
    // y = -0.25, so the collider's top is at y = 0 like the wood's.
    bc->size = {10, 0.5f, 10};
    bc->friction = 0.2f;
    bc->bounciness = 0.1f;
    // An undrawn floor with its top at y = -5.5, wide enough to stop stones that leave the board
    // from falling without end.
    GameObject* catcher = GameObject::Create("Catcher");
    catcher->transform().localPosition = {0, -6, 0};
    catcher->AddComponent<BoxCollider>()->size = {80, 1, 80};

    // The shot runs along +z at x = 0. The white stone at x = -0.9 is passed with a gap of 0.1, as
    // two radii make 0.8, and the target at z = 3.5 is hit only 0.05 off centre. Moving a stone
    // can change the film's outcome.
    GameObject* shooter = PhysicalStone(l, l.black, {0.0f, -3.0f}, "Shooter");
    PhysicalStone(l, l.black, {-2.8f, -3.4f}, "Black");
    PhysicalStone(l, l.black, {2.6f, -2.2f}, "Black");
    PhysicalStone(l, l.white, {0.05f, 3.5f}, "Target");
    PhysicalStone(l, l.white, {-2.4f, 1.4f}, "White");
    PhysicalStone(l, l.white, {2.5f, 0.6f}, "White");
    PhysicalStone(l, l.white, {-0.9f, -0.2f}, "White");
    BandCamera(nullptr, {0, 8.2f, -9.2f}, {0, -1.1f, 0.7f}, 42, kFilmBandBottom, kFilmBandHeight);

    GameObject* arrow = Model("Arrow", nullptr, l.unitBox, l.arrowMat, {0, 0.23f, 0}, {0.16f, 0.02f, 0.01f});
    arrow->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* head = Model("ArrowHead", nullptr, l.cone, l.arrowMat, {0, 0.23f, 0}, {1, 0.6f, 1});
    head->GetComponent<MeshRenderer>()->castShadows = false;
    // Hidden until the drag begins; FilmDirector then sets place, size and color, so the values
    // given above are only starting ones.
    arrow->SetActive(false);
    head->SetActive(false);

    // The finger: a soft disc with a ring, drawn over the board where the touch is.
    GameObject* canvas = Ui::CreateCanvas("FilmCanvas", 0);
    GameObject* finger = Ui::CreateElement("Finger", canvas, Ui::AnchoredAt({0, 0}, {0, 0}, {64, 64}));
    // With the anchor in the corner and the pivot in the middle, the screen point that
    // FilmDirector writes to anchoredPosition is the centre of the disc.
    finger->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    finger->AddComponent<OpacityGroup>()->alpha = 0;
    Ui::CreateImage("Ring", finger, Ui::Stretch(), Palette::kGlassRing, Sprites::Circle());
    Ui::CreateImage("Core", finger, Ui::Stretch(12, 12, 12, 12), Palette::kPanelGlass, Sprites::Circle());

    auto* d = GameObject::Create("FilmDirector")->AddComponent<FilmDirector>();
    d->shooter = Handle<GameObject>(shooter);
    d->finger = Handle<GameObject>(finger);
    d->arrow = Handle<GameObject>(arrow);
    d->arrowHead = Handle<GameObject>(head);
}
}  // namespace

// Turns elapsed time into an index: at 2.4 s it is 2, the Line board. The clamp keeps the last
// board on show once all have had their turn.
void StudioSwitcher::Update() {
    const int shown =
        std::clamp(static_cast<int>(Time::time() / kCardSeconds), 0, static_cast<int>(boards.size()) - 1);
    for (size_t i = 0; i < boards.size(); ++i)
        if (GameObject* b = boards[i].Get()) b->SetActive(static_cast<int>(i) == shown);
}

// Works out finger, arrow and stone from the time alone; only start_ and released_ carry over
// between frames. Does nothing while one of the objects or the main camera is missing.
void FilmDirector::LateUpdate() {
    // Times of the film, seconds.
    constexpr float kPress = 0.6f, kDragFrom = 1.0f, kDragTo = 2.2f, kRelease = 2.4f, kDragLength = 2.4f;
    constexpr float kLaunchSpeed = 21.0f;
    const float t = Time::time();
    GameObject* stone = shooter.Get();
    GameObject* f = finger.Get();
    GameObject* a = arrow.Get();
    GameObject* h = arrowHead.Get();
    Camera* cam = Camera::Main();
    if (!stone || !f || !a || !h || !cam) return;
    // Follows the stone while it settles, then freezes at the press. Finger and arrow are placed
    // from this point, so they do not fly off with the stone. At least one frame must fall before
    // 0.6 s.
    if (t < kPress) start_ = stone->transform().position();

    // Where the finger is on the board: on the stone, then dragged straight ahead.
    const float drag = std::clamp((t - kDragFrom) / (kDragTo - kDragFrom), 0.0f, 1.0f);
    // Smoothstep, so the drag starts and stops gently: at 1.3 s drag is 0.25, eased is 0.156 and
    // the finger is 0.375 ahead of the stone's centre. From 2.2 s it rests at the full 2.4 until
    // the release.
    const float eased = drag * drag * (3 - 2 * drag);
    const Vec3 touch = start_ + Vec3(0, 0.12f, kDragLength * eased);
    const Vec3 screen = cam->WorldToScreenPoint(touch);
    f->GetComponent<RectTransform>()->anchoredPosition = {screen.x, screen.y};
    // Fades in from 0.6 to 0.8 s and out from 2.4 to 2.65 s.
    float alpha = 0;
    if (t >= kPress && t < kRelease)
        alpha = std::min(1.0f, (t - kPress) / 0.2f);
    else if (t >= kRelease)
        alpha = std::max(0.0f, 1.0f - (t - kRelease) / 0.25f);
    f->GetComponent<OpacityGroup>()->alpha = alpha;
    // The touch swells the disc to 1.25, shrinking to 1.05 over 0.2 s before it returns to 1.
    const float press = t >= kPress && t < kPress + 0.2f ? 1.25f - (t - kPress) : 1.0f;
    f->transform().localScale = {press, press, 1};

    // The arrow grows with the drag and warms from yellow to orange.
    const bool showArrow = t >= kDragFrom && t < kRelease && eased > 0.02f;
    a->SetActive(showArrow);
    h->SetActive(showArrow);
    if (showArrow) {
        const float length = kDragLength * eased * 1.1f;
        const Color warm = glm::mix(Color(0.95f, 0.72f, 0.29f, 1), Color(0.89f, 0.44f, 0.23f, 1), eased);
        // The box grows from its centre, so half the length is added to keep its tail at the
        // stone's edge, 0.4 ahead. At full drag it is 2.64 long and ends at 3.04.
        a->transform().localPosition = start_ + Vec3(0, 0.14f, kStoneR + length * 0.5f);
        a->transform().localScale = {0.24f, 0.02f, length};
        // The cone is 0.6 long after scaling and lies along z after the turn, so the extra 0.3
        // sets its base exactly on the shaft's end.
        h->transform().localPosition = start_ + Vec3(0, 0.14f, kStoneR + length + 0.3f);
        h->transform().localRotation = Rotation::Euler(90, 0, 0);
        h->transform().localScale = {1.5f, 0.6f, 1.5f};
        a->GetComponent<MeshRenderer>()->color = warm;
        h->GetComponent<MeshRenderer>()->color = warm;
    }
    // Happens once: setting the velocity again on later frames would cancel the drag and the
    // collision.
    if (!released_ && t >= kRelease) {
        released_ = true;
        if (auto* rb = stone->GetComponent<Rigidbody>()) rb->SetVelocity({0, 0, kLaunchSpeed});
    }
}

void RegisterStudioTypes() {
    ComponentTypes::Register<StudioSwitcher>();
    ComponentTypes::Register<FilmDirector>();
}

// These names are the keys under which the two builders are registered as scenes.
void RegisterStudioScenes() {
    SceneManager::Register("RobbyCardStudio", BuildCardStudio);
    SceneManager::Register("RobbyHowToPlayFilm", BuildFilm);
}

}  // namespace RobbyStudio
