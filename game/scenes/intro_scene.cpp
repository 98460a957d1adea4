/*
 * Builds the title screen in code and registers the builder under the name "Intro". Each build
 * makes a camera for the background, then a canvas with the title and two stones, then a network
 * error panel that starts hidden. The IntroManager component receives handles to the panel and its
 * body text, and the panel's button calls back into that component, so the panel has to exist
 * before the manager is wired up.
 */
#include "game/scenes/intro_scene.h"

#include "engine/render/camera_component.h"
#include "engine/ui/ui.h"
#include "game/shell/intro_manager.h"
#include "game/ui/palette.h"

namespace {
using namespace eng;

// The table under the lamp: the background every shell screen shares.
void TableCamera(const char* name) {
    GameObject* g = GameObject::Create(name);
    auto* cam = g->AddComponent<Camera>();
    cam->clearFlags = ClearMode::Gradient;
    cam->cullingMask = 0;  // nothing in 3D: the UI draws the screen
    cam->depth = -100;
}

GameObject* NetworkMessage(GameObject* canvas, Text*& body, Button*& exit) {
    GameObject* root = Ui::CreateElement("NetworkPopup", canvas, Ui::Stretch());
    // The negative insets push the dim 2000 units past each side of the root, so screen area
    // outside the canvas is darkened too.
    Ui::CreateImage("Dim", root, Ui::Stretch(-2000, -2000, -2000, -2000), Palette::kBackdrop);
    GameObject* panel = Ui::CreatePanel("Panel", root, Ui::Centered({600, 440}));
    Ui::CreateLabel("Title", panel, Ui::Top(64, 44, 32),
                    {.text = "네트워크 오류 · Network Error", .fontSize = 40, .bold = true, .bestFit = true});
    body = Ui::CreateLabel("Body", panel, Ui::Stretch(48, 168, 48, 124),
                           {.text = "Please check your network connection and start the game again.",
                            .fontSize = 30,
                            .color = Palette::kText});
    exit = Ui::CreateButton("ExitConfirm", panel, Ui::Bottom({300, 96}, 40), {.label = "확인 · OK"});
    // Hiding the root hides the dim and the panel together, so showing the message takes one
    // SetActive(true).
    root->SetActive(false);
    return root;
}
}  // namespace

void BuildIntroScene(Scene&) {
    TableCamera("IntroCamera");
    GameObject* canvas = Ui::CreateCanvas("IntroCanvas", 0);
    Ui::CreateLabel("Title", canvas, Ui::Centered({640, 96}, {0, 80}),
                    {.text = "Stoneflick", .fontSize = 72, .color = Palette::kPanel, .bold = true});
    Ui::CreateImage("Accent", canvas, Ui::Centered({120, 8}, {0, 16}), Palette::kPrimary, Sprites::Rounded(4),
                    ImageType::Sliced);
    // Two stones under the title, one of each colour.
    Ui::CreateImage("BlackStone", canvas, Ui::Centered({96, 96}, {-56, -90}), Palette::kBlackStone,
                    Sprites::Circle());
    Ui::CreateImage("WhiteStone", canvas, Ui::Centered({96, 96}, {56, -90}), Palette::kWhiteStone,
                    Sprites::Circle());

    Text* body = nullptr;
    Button* exit = nullptr;
    GameObject* message = NetworkMessage(canvas, body, exit);

    auto* intro = GameObject::Create("IntroManager")->AddComponent<IntroManager>();
    intro->obj_NetworkPopup = Handle<GameObject>(message);
    intro->ui_NetworkPopupBody = Handle<Text>(body);
    Handle<IntroManager> h(intro);
    // The listener holds a handle, not the raw pointer, and looks it up on each click; without a
    // live manager the click does nothing.
    exit->onClick.AddListener([h] {
        if (IntroManager* m = h.Get()) m->OnClicked_ExitConfirm();
    });
}

void RegisterIntroScene() { SceneManager::Register("Intro", BuildIntroScene); }
