#pragma once
// Short builders for UI objects, so that scene builders read like screen layouts:
//   auto* canvas = Ui::CreateCanvas("Popup", 10);
//   auto* panel = Ui::CreatePanel("Panel", canvas, Ui::Centered({600, 420}));
//   Ui::CreateLabel("Title", panel, Ui::Top(72, 24), {.text = "설정", .fontSize = 48, .bold = true});
//   auto* ok = Ui::CreateButton("Ok", panel, Ui::Bottom({240, 96}, 32), {.label = "OK"});
// Default colours and shapes follow the game's look (warm panels, orange primary buttons).
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"

namespace eng {

class Button;
class ScrollView;
class Text;
class Toggle;
class ToggleGroup;

/// A rect transform's placement.
struct RectDesc {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};  ///< anchored position
    Vec2 size{100, 100};  ///< size delta
};

struct LabelDesc {
    std::string text;
    float fontSize = 30;
    Color color = Hex("#3A2E25");
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool bestFit = false;
    bool wrap = true;
};

struct PanelDesc {
    Color fill = WithAlpha(Hex("#FFF8EC"), 0.96f);
    Color border = Hex("#E6D5B8");
    float borderWidth = 2;  ///< canvas units; 0 = no border
    float radius = 28;
    bool shadow = true;
    Vec2 shadowOffset{0, -6};
    float shadowBlur = 18;
    Color shadowColor = Hex("#00000040");
};

struct ButtonDesc {
    std::string label;
    Color color = Hex("#E2703A");
    Color pressedColor = Hex("#C95E2C");
    Color textColor = Hex("#FFFFFF");
    float radius = 22;
    float fontSize = 32;
    bool bold = true;
};

struct ToggleDesc {
    std::string label;
    bool isOn = false;
    ToggleGroup* group = nullptr;
    Color offColor = Hex("#EFE3CF");
    Color onColor = Hex("#4A6B8A");
    Color offTextColor = Hex("#3A2E25");
    Color onTextColor = Hex("#FFFFFF");
    float radius = 22;
    float fontSize = 28;
};

struct ScrollViewDesc {
    bool vertical = true;
    bool horizontal = false;
    /// Spacing and padding of the vertical list laid out in the content.
    float spacing = 12;
    Padding padding = Padding::All(12);
};

namespace Ui {
// Placements (sizes and offsets in canvas units).
RectDesc Centered(Vec2 size, Vec2 offset = {0, 0});
/// Anchored to a point of the parent (0..1 each), pivot on the same point.
RectDesc AnchoredAt(Vec2 anchor, Vec2 position, Vec2 size);
/// Stretched over the parent with insets.
RectDesc Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
/// Stretched across the parent's width at its top edge, `height` tall, `inset` below the edge.
RectDesc Top(float height, float inset = 0, float sideInset = 0);
/// Centred at the bottom edge, `inset` above it.
RectDesc Bottom(Vec2 size, float inset = 0);

/// A root object with a Canvas (reference 720 x 1280) and a RectTransform.
GameObject* CreateCanvas(const std::string& name, int sortOrder = 0);
/// An empty element under `parent`.
GameObject* CreateElement(const std::string& name, GameObject* parent, const RectDesc& rect);
UiImage* CreateImage(const std::string& name, GameObject* parent, const RectDesc& rect, Color color,
                     const std::string& sprite = "", ImageType type = ImageType::Simple);
Text* CreateLabel(const std::string& name, GameObject* parent, const RectDesc& rect, const LabelDesc& desc);
/// A rounded panel with border and soft shadow; put content under the returned object.
GameObject* CreatePanel(const std::string& name, GameObject* parent, const RectDesc& rect,
                        const PanelDesc& desc = {});
/// A rounded button with a centred best-fit label (its child "Label").
Button* CreateButton(const std::string& name, GameObject* parent, const RectDesc& rect,
                     const ButtonDesc& desc);
/// A rounded tab toggle: offColor background with a dark label; while on, an onColor highlight with
/// a light label covers it.
Toggle* CreateToggle(const std::string& name, GameObject* parent, const RectDesc& rect,
                     const ToggleDesc& desc);
/// A scroll view with a clipping viewport and a content that grows with its children (a vertical list
/// when vertical). Add items under scroll->content->gameObject().
ScrollView* CreateScrollView(const std::string& name, GameObject* parent, const RectDesc& rect,
                             const ScrollViewDesc& desc = {});
}  // namespace Ui

}  // namespace eng
